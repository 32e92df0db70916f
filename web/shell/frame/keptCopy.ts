// Hands the writer the stored text that could not be read, as one file: in
// the desktop program into the data directory's `recovered` folder (the path
// is shown), in a browser as a download.
import { dataEngine } from '../../data/functions/context';
import { listQuarantined } from '../../data/persistence';
import { isDesktop } from '../../platform/native';
import { fs, path } from '../../platform/services';

export const RECOVERED_FOLDER = 'recovered';

/** The raw text of each domain: the copy kept aside, else the one only memory holds. */
export function keptTexts(domains: readonly string[]): Record<string, string> {
  const texts: Record<string, string> = {};
  const kept = listQuarantined().sort((a, b) => b.keptAt.localeCompare(a.keptAt));
  for (const id of domains) {
    const item = kept.find((k) => k.label === `domain:${id}`);
    const text = item ? localStorage.getItem(item.key) : dataEngine().notKeptText(id);
    if (text !== null && text !== undefined) texts[id] = text;
  }
  return texts;
}

export function keptCopyFileName(now = new Date()): string {
  return `quillstead-kept-copy-${now.toISOString().replace(/:/g, '-').replace(/\.\d+Z$/, 'Z')}.json`;
}

/** Answers where the copy went: a full path (desktop) or the downloaded file's name. */
export async function saveKeptCopy(domains: readonly string[]): Promise<{ where: 'file' | 'download'; path: string }> {
  const name = keptCopyFileName();
  const body = JSON.stringify({ keptAt: new Date().toISOString(), domains: keptTexts(domains) }, null, 2);
  if (isDesktop()) {
    await fs.mkdir(RECOVERED_FOLDER).catch(() => {});
    await fs.writeTextFile(`${RECOVERED_FOLDER}/${name}`, body);
    return { where: 'file', path: await path.join(await path.appDataDir(), RECOVERED_FOLDER, name) };
  }
  const url = URL.createObjectURL(new Blob([body], { type: 'application/json' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
  return { where: 'download', path: name };
}
