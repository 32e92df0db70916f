// Installs the codex document mirror of the data functions: every entry
// change, from any page, reaches the project's codex document.
import { setCodexDocMirror } from '../../../data/functions';
import { deleteCodexDocEntry, setCodexDocEntry } from '../../../account/crdtDocs';

setCodexDocMirror({
  write: (projectId, entryId, fields, projectEntries) => setCodexDocEntry(projectId, entryId, fields, projectEntries),
  remove: (projectId, entryId, projectEntries) => deleteCodexDocEntry(projectId, entryId, projectEntries),
});
