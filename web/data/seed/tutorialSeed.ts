// The tutorial project and its companions, written into a fresh profile on
// its very first start. Every record belongs to the project `orchard`.
import type {
  LocalCanvasEdge,
  LocalCanvasNode,
  LocalChapter,
  LocalCodexEntry,
  LocalProject,
  LocalScene,
  SceneRecord,
  WritingSession,
} from '../functions/types';
import { countDocWords, SEED_SCENE_DOCS } from './sceneDocs';

export const SEED_PROJECT_ID = 'orchard';
export const SEED_DATE = '2026-04-18T00:00:00.000Z';

interface SceneRow {
  id: string;
  chapterId: string;
  title: string;
  status: string;
  pov: string;
  act: number;
  tags: string[];
  tension: number;
  order: number;
  synopsis: string;
}

const SCENE_ROWS: SceneRow[] = [
  {
    id: 'scene-1',
    chapterId: 'chapter-3',
    title: 'How to Use Quillstead',
    status: 'idea',
    pov: 'Narrator',
    act: 1,
    tags: ['tutorial', 'start-here'],
    tension: 0,
    order: 1,
    synopsis: 'Overview of the Editor, formatting, saving, navigation, and exporting.',
  },
  {
    id: 'scene-2',
    chapterId: 'chapter-3',
    title: 'The Codex',
    status: 'idea',
    pov: 'Narrator',
    act: 1,
    tags: ['tutorial', 'codex'],
    tension: 0,
    order: 2,
    synopsis: 'How the Codex tracks characters, locations, lore, and items.',
  },
  {
    id: 'scene-3',
    chapterId: 'chapter-3',
    title: 'The Canvas',
    status: 'idea',
    pov: 'Narrator',
    act: 1,
    tags: ['tutorial', 'canvas'],
    tension: 0,
    order: 3,
    synopsis: 'Visual brainstorming board with linked nodes and edges.',
  },
  {
    id: 'scene-4',
    chapterId: 'chapter-3',
    title: 'Planning & Analytics',
    status: 'idea',
    pov: 'Narrator',
    act: 1,
    tags: ['tutorial', 'planning', 'analytics'],
    tension: 0,
    order: 4,
    synopsis: 'Kanban board, timeline view, and writing statistics.',
  },
  {
    id: 'welcome-scene-5',
    chapterId: 'chapter-4',
    title: 'The Last Lamplighter',
    status: 'draft',
    pov: 'The Lamplighter',
    act: 1,
    tags: ['fog', 'lamp'],
    tension: 32,
    order: 1,
    synopsis: 'An old lamplighter finds a lamp already lit.',
  },
  {
    id: 'welcome-scene-6',
    chapterId: 'chapter-4',
    title: 'A Letter in the Fog',
    status: 'draft',
    pov: 'The Lamplighter',
    act: 2,
    tags: ['letter', 'secret'],
    tension: 54,
    order: 2,
    synopsis: 'A sealed letter asks the lamplighter to break a forty-year-old silence.',
  },
];

const wordsOf = (sceneId: string): number => countDocWords(SEED_SCENE_DOCS[sceneId]);

export function seedScenes(): LocalScene[] {
  return SCENE_ROWS.map((row) => ({
    id: row.id,
    chapterId: row.chapterId,
    title: row.title,
    status: row.status,
    wordCount: wordsOf(row.id),
    pov: row.pov,
    act: row.act,
    tags: [...row.tags],
    tension: row.tension,
    synopsis: row.synopsis,
    order: row.order,
  }));
}

export function seedSceneRecords(): SceneRecord[] {
  return SCENE_ROWS.map((row) => ({
    id: row.id,
    title: row.title,
    wordCount: wordsOf(row.id),
    updatedAt: SEED_DATE,
    content: JSON.stringify(SEED_SCENE_DOCS[row.id]),
  }));
}

export function seedProjects(): LocalProject[] {
  return [
    {
      id: SEED_PROJECT_ID,
      title: 'Welcome to Quillstead — Tutorial',
      genre: 'Tutorial',
      emoji: '👋',
      cover:
        'linear-gradient(135deg, rgba(52, 73, 94, 0.88), rgba(99, 120, 168, 0.64), rgba(212, 198, 158, 0.3))',
      coverPosition: 50,
      words: SCENE_ROWS.reduce((sum, row) => sum + wordsOf(row.id), 0),
      chapters: 2,
      progress: 25,
      updatedAt: SEED_DATE,
    },
  ];
}

export function seedChapters(): LocalChapter[] {
  return [
    { id: 'chapter-3', projectId: SEED_PROJECT_ID, title: 'Chapter 1 — Getting Started', order: 1, updatedAt: SEED_DATE },
    { id: 'chapter-4', projectId: SEED_PROJECT_ID, title: 'Chapter 2 — Your First Story', order: 2, updatedAt: SEED_DATE },
  ];
}

export function seedCodexEntries(): LocalCodexEntry[] {
  const entry = (e: Omit<LocalCodexEntry, 'projectId'>): LocalCodexEntry => ({ projectId: SEED_PROJECT_ID, ...e });
  return [
    entry({
      id: 'codex-1',
      type: 'character',
      name: 'The Lamplighter',
      emoji: '🕯️',
      description: 'An old man who has lit the lamps of Marrow Street for forty years. He never lights the fourteenth.',
      tags: ['protagonist', 'secret'],
      aliases: ['lamplighter', 'the old man'],
      fields: { Age: '63', Arc: 'guarded → haunted → resolved' },
      linkedScenes: ['welcome-scene-5', 'welcome-scene-6'],
    }),
    entry({
      id: 'codex-2',
      type: 'location',
      name: 'Marrow Street',
      emoji: '🌫️',
      description: 'A narrow street by the river where the fog comes up every evening and seems to remember.',
      tags: ['fog', 'city'],
      aliases: ['the street'],
      fields: {},
      linkedScenes: ['welcome-scene-5', 'welcome-scene-6'],
    }),
    entry({
      id: 'codex-3',
      type: 'lore',
      name: 'How Codex Works',
      emoji: '📚',
      description:
        'This entry is a Codex entry about the Codex itself. Write anything here — the name, aliases, and linked scenes help cross-reference your world without leaving the editor.',
      tags: ['tutorial', 'meta'],
      aliases: [],
      fields: {},
      linkedScenes: ['scene-2'],
    }),
    entry({
      id: 'codex-4',
      type: 'item',
      name: 'The Blue Lantern',
      emoji: '🔵',
      description: 'The fourteenth lamp of Marrow Street, whose glass burns a blue no city gas can make.',
      tags: ['artifact', 'mystery'],
      aliases: ['fourteenth lamp', "Matilda's sister"],
      fields: { Color: 'cold blue', FirstLit: 'unknown', LastLit: '1984' },
      linkedScenes: ['welcome-scene-5'],
    }),
    entry({
      id: 'codex-5',
      type: 'character',
      name: 'The Stranger',
      emoji: '✉️',
      description: 'Whoever wrote the letter. They know what happened in 1984 and want it told.',
      tags: ['antagonist'],
      aliases: ['letter writer'],
      fields: {},
      linkedScenes: ['welcome-scene-6'],
    }),
  ];
}

/** Without `canvasId`: the start-up migration puts them on the project's canvas "Main". */
export function seedCanvasNodes(): LocalCanvasNode[] {
  const node = (id: string, type: string, x: number, y: number, data: LocalCanvasNode['data']): LocalCanvasNode => ({
    id,
    projectId: SEED_PROJECT_ID,
    type,
    position: { x, y },
    data,
  });
  return [
    node('node-1', 'character', 120, 180, {
      label: 'The Lamplighter',
      description: 'Protagonist. Walks the route. Skips lamp fourteen.',
      codexId: 'codex-1',
    }),
    node('node-2', 'idea', 440, 120, {
      label: 'The fog remembers',
      description: 'Theme: the past does not stay put on Marrow Street.',
    }),
    node('node-3', 'scene', 700, 260, {
      label: 'The Last Lamplighter',
      description: 'Opening scene — fourteenth lamp already lit.',
      sceneId: 'welcome-scene-5',
    }),
    node('node-4', 'question', 280, 400, {
      label: 'Who lit the fourteenth lamp?',
      description: 'Central mystery. Resolve before Act 3.',
    }),
    node('node-5', 'custom', 600, 440, {
      label: 'Prop Notes',
      description: "Use custom fields to track anything the built-in types don't cover.",
      customFields: [
        { key: 'Sound', value: 'faint hum from the blue glass' },
        { key: 'Smell', value: 'old gas, wet stone' },
      ],
    }),
  ];
}

export function seedCanvasEdges(): LocalCanvasEdge[] {
  const edge = (id: string, source: string, target: string, label: string): LocalCanvasEdge => ({
    id,
    projectId: SEED_PROJECT_ID,
    source,
    target,
    label,
  });
  return [
    edge('edge-1', 'node-2', 'node-3', 'manifests in'),
    edge('edge-2', 'node-1', 'node-3', 'appears in'),
    edge('edge-3', 'node-4', 'node-2', 'drives'),
    edge('edge-4', 'node-5', 'node-1', 'describes'),
  ];
}

/** Two weeks ending on the seed date. */
export function seedSessions(): WritingSession[] {
  const end = Date.parse(SEED_DATE);
  const day = 24 * 60 * 60 * 1000;
  return Array.from({ length: 14 }, (_, index) => {
    const i = index + 1;
    return {
      id: `demo-session-${i}`,
      projectId: SEED_PROJECT_ID,
      date: new Date(end - (14 - i) * day).toISOString().slice(0, 10),
      words: 80 + (((i - 1) * 37) % 180),
      duration: 10 + (((i - 1) * 5) % 16),
    };
  });
}
