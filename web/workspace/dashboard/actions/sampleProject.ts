import type { LocalProject } from '@/data/functions/types';
import { freshProjectRecord } from '../model/freshProject';
import type { PlannedChapter } from '../model/templates';

type Translate = (key: string) => string;

export function sampleProjectRecord(id: string, t: Translate, now: Date = new Date()): LocalProject {
  return freshProjectRecord({ id, title: t('dashboard.sampleTitle'), genre: t('genres.fantasy'), emoji: '📖', cover: '', goal: 80000 }, now);
}

/** Two chapters, three scenes; the scenes keep their list order (no `order`). */
export function sampleStructure(t: Translate): PlannedChapter[] {
  return [
    {
      title: t('dashboard.sampleChapter1'),
      scenes: [
        { title: t('dashboard.sampleScene1'), synopsis: t('dashboard.sampleScene1Synopsis'), act: 1 },
        { title: t('dashboard.sampleScene2'), synopsis: t('dashboard.sampleScene2Synopsis'), act: 1 },
      ],
    },
    {
      title: t('dashboard.sampleChapter2'),
      scenes: [{ title: t('dashboard.sampleScene3'), synopsis: t('dashboard.sampleScene3Synopsis'), act: 2 }],
    },
  ];
}
