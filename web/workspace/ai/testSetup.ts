// What the panel's tests share: a client at the stand-in providers, a fresh
// data layer with one project, an open editor, and the store as the app sets it.
import type { Editor } from '@tiptap/core';
import type { AiStandIn } from '../../tests/stand-ins/aiProviders.mjs';
import { dbCreateChapter, dbCreateProject, dbCreateScene } from '../../data/functions';
import { startFreshWindow } from '../../data/testing/freshWindow';
import { useAppStore } from '../../shell/store';
import { makeTestEditor, paragraph, sceneOf } from '../editor/core/testEditor';
import { APIClient } from './client';
import { resetAiPanel } from './panel/panelStore';
import { useBuilderClient } from './prompts';

export const translate = (key: string, values?: Record<string, string | number>) =>
  values ? `${key}(${Object.entries(values).map(([k, v]) => `${k}=${v}`).join(',')})` : key;

export async function openProject(standIn: AiStandIn, text = 'The rain fell on the harbour.'): Promise<{ editor: Editor; client: APIClient; sceneId: string }> {
  startFreshWindow();
  resetAiPanel();
  const client = new APIClient({ origins: standIn.origins });
  client.setProvider('OpenAI');
  client.setApiKey('sk-test');
  client.setModel('gpt-5.4-mini');
  useBuilderClient(client);
  await dbCreateProject({ id: 'p1', title: 'Book', genre: 'Noir', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '2026-01-01T00:00:00Z' });
  const chapter = await dbCreateChapter('p1', 'One');
  const scene = await dbCreateScene(chapter.id, 'Harbour');
  const { ai, projects, ui } = useAppStore.getState();
  ai.setSessions([]);
  ai.setActiveSessionId(null);
  ai.setProvider('OpenAI');
  ai.setApiKey('sk-test');
  ai.setConnected(true);
  ai.setStreaming(false);
  projects.setProjects([{ id: 'p1', title: 'Book', genre: 'Noir', emoji: '', cover: '', words: 0, chapters: 1, progress: 0, updatedAt: '2026-01-01T00:00:00Z' }]);
  projects.setActiveProject('p1');
  projects.setScenes([scene]);
  projects.setActiveScene(scene.id);
  for (const toast of ui.toasts) ui.removeToast(toast.id);
  return { editor: makeTestEditor(sceneOf(paragraph(text))), client, sceneId: scene.id };
}

export const toasts = () => useAppStore.getState().ui.toasts;
export const editorText = (editor: Editor) => editor.state.doc.textBetween(0, editor.state.doc.content.size, '\n', '\n');
