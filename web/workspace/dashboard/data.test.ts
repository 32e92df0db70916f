// The whole delete against the real data functions: nothing of the project
// may survive in any domain or in local storage.
import { persistenceFlushSync } from '@/data/persistence';
import { dbCreateComment, dbGetComments } from '@/data/functions/comments';
import { dbListSceneSnapshots, dbSaveSceneSnapshot, dbSaveFingerprintSnapshot, dbGetFingerprintSnapshots } from '@/data/functions/history';
import { dbSaveWritingSession } from '@/data/functions/projects';
import { dbUpsertWritingPlan, dbListWritingPlans } from '@/data/functions/calendar';
import {
  dbCreateChapter, dbCreateProject, dbCreateScene, dbDeleteProject, dbGetWritingSessions,
} from './data';

const project = (id: string) => ({ id, title: id, genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '2026-01-01T00:00:00Z', goal: 1000 });

async function projectWithEverything(id: string) {
  await dbCreateProject(project(id));
  const chapter = await dbCreateChapter(id, 'One');
  const scene = await dbCreateScene(chapter.id, 'Scene', { order: 0 });
  await dbSaveWritingSession({ id: `sess-${id}`, projectId: id, date: '2026-06-15', words: 300, duration: 20 });
  dbCreateComment({
    projectId: id, sceneId: scene.id, type: 'note', body: 'hm', authorUserId: 'me', authorRole: 'owner', authorName: 'Me',
    anchor: { markId: 'm1', quote: 'q', prefix: '', suffix: '' },
  });
  await dbSaveSceneSnapshot({ sceneId: scene.id, contentJson: '{}', wordCount: 0 });
  await dbSaveFingerprintSnapshot({ projectId: id, capturedAt: '2026-06-15', metricsJson: '{}', ngramsJson: '{}', sourceHash: '0' });
  await dbUpsertWritingPlan('2099-01-0' + (id === 'gone' ? '1' : '2'), 'writing', id);
  localStorage.setItem(`quillstead:crdt:${id}:scene:${scene.id}`, '{"headSeq":0,"stateBase64":"","updatedAt":""}');
  localStorage.setItem(`qs_writer_memory_${id}`, '# memory');
  return scene;
}

it('deleting a project leaves nothing of it behind, and spares its neighbour', async () => {
  const gone = await projectWithEverything('gone');
  const kept = await projectWithEverything('kept');

  await dbDeleteProject('gone');
  await persistenceFlushSync();

  expect(await dbGetWritingSessions('gone')).toEqual([]);
  expect(dbGetComments('gone')).toEqual([]);
  expect(await dbListSceneSnapshots(gone.id)).toEqual([]);
  expect(await dbGetFingerprintSnapshots('gone')).toEqual([]);
  expect((await dbListWritingPlans('2099')).map((p) => p.projectId)).toEqual(['kept']);

  const traces = Object.keys(localStorage).filter((key) => key.includes('gone') || (localStorage.getItem(key) ?? '').includes('"gone"'));
  expect(traces).toEqual([]);

  expect(await dbGetWritingSessions('kept')).toHaveLength(1);
  expect(dbGetComments('kept')).toHaveLength(1);
  expect(await dbListSceneSnapshots(kept.id)).toHaveLength(1);
  expect(localStorage.getItem('qs_writer_memory_kept')).toBe('# memory');
});
