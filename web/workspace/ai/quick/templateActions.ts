// The scene templates from the assistant's panel: a chosen template is
// written through the text preview, and the open scene can become a template.
import { countWords } from '../../editor/core/countWords';
import { useAppStore } from '../../../shell/store';
import type { GenerationMode } from '../../templates/SceneTemplatesModal';
import type { SceneTemplate } from '../../templates/sceneTemplates';
import { saveCustomTemplate, templateFromScene } from '../../templates/templateLibrary';
import { runFromTemplate, type ActionEnv, type TemplateRun } from './aiActions';

const RUN_MODES: Readonly<Record<GenerationMode, TemplateRun['mode']>> = { scaffold: 'scaffold', outline: 'outline', 'full-draft': 'draft' };

export function runSceneTemplate(env: ActionEnv, template: SceneTemplate, mode: GenerationMode): Promise<void> {
  return runFromTemplate(env, { title: template.title, fragments: template.promptFragments, mode: RUN_MODES[mode] });
}

export function saveSceneAsTemplate(env: ActionEnv): void {
  const { editor, t } = env;
  if (!editor) return;
  const { projects, ui } = useAppStore.getState();
  const scene = projects.scenes.find((s) => s.id === projects.activeSceneId);
  const text = editor.getText();
  const fields = templateFromScene({
    title: scene?.title ?? '',
    text,
    act: scene?.act,
    words: countWords(text),
    projectId: projects.activeProjectId ?? undefined,
    sceneId: scene?.id,
  });
  if (!fields) {
    ui.pushToast({ tone: 'error', title: t('templateModal.saveNeedsContent') });
    return;
  }
  try {
    const saved = saveCustomTemplate(fields);
    ui.pushToast({ tone: 'success', title: t('templateModal.savedAsTemplate', { title: saved.title }) });
  } catch {
    // Local storage full or closed: the writer must know it was not kept.
    ui.pushToast({ tone: 'error', title: t('templateModal.saveFailed') });
  }
}
