import { beforeEach, describe, expect, it } from 'vitest';
import { dbCreateChapter, dbCreateProject, dbCreateScene, dbSaveScene } from '../../../data/functions';
import { startFreshWindow } from '../../../data/testing/freshWindow';
import { writeWriterMemory } from '../memory';
import { compactFromSnapshot } from './compact';
import { formatCompactContext } from './format';
import { gatherContextSnapshot, type ContextSnapshot } from './snapshot';
import { contextWithMemory } from './withMemory';

function snapshot(over: Partial<ContextSnapshot> = {}): ContextSnapshot {
  return {
    project: { id: 'p1', title: 'The Glass Coast', genre: 'Fantasy' },
    scenes: [
      { id: 's2', title: 'Harbour', status: 'draft', act: 2, chapterId: 'c1', content: 'Ships at dawn.', wordCount: 300 },
      { id: 's1', title: 'Arrival', status: '', act: undefined, chapterId: 'c1', content: 'She came by night.', wordCount: 1200 },
    ],
    codex: [
      { id: 'k1', type: 'character', name: 'Mara', description: 'A smuggler.' },
      { id: 'k2', type: 'location', name: 'Saltreach', description: '' },
    ],
    canvases: [{ id: 'cv1', name: 'Plot' }],
    canvas: {
      nodes: [{ id: 'n1', type: 'idea', position: { x: 10.4, y: 20.6 }, data: { label: 'Storm', description: 'It breaks the fleet.' } }],
      edges: [{ id: 'e1', source: 'n1', target: 'n2', label: 'causes' }],
    },
    timeline: {
      rows: [
        { id: 'r2', projectId: 'p1', name: 'B', color: '#000', order: 1 },
        { id: 'r1', projectId: 'p1', name: 'A', color: '#000', order: 0 },
      ],
      placements: [{ sceneId: 's1', projectId: 'p1', rowId: 'r1', offset: 0, span: 3 }],
    },
    ...over,
  };
}

const format = (snap: ContextSnapshot, options: Parameters<typeof compactFromSnapshot>[1] = {}, budget?: number) =>
  formatCompactContext(compactFromSnapshot(snap, options), options.focus, budget);

describe('the formatted context', () => {
  it('lays out every section in order within the budget', () => {
    expect(format(snapshot(), { mentions: [{ kind: 'character', id: 'k1' }], sceneText: 'She came by night.' })).toBe(`Project: "The Glass Coast" (Fantasy)
Words: 1500
Active canvas: Plot

Scenes:
- Act 1: "Arrival" [draft] She came by night.
- Act 2: "Harbour" [draft] Ships at dawn.

Codex:
- [character] Mara: A smuggler.
- [location] Saltreach

Canvas:
- (idea) Storm: It breaks the fleet. @(10,21)
Links:
- n1 → n2 (causes)

Planning:
- A: s1@0+3
- B: (empty)

Mentions:
- @character:Mara {"type":"character","name":"Mara","description":"A smuggler."}

Scene text:
She came by night.`);
  });

  it('says "no entries" for an empty codex and leaves the canvas out when it is empty', () => {
    const text = format(snapshot({ codex: [], canvases: [], canvas: { nodes: [], edges: [] }, timeline: { rows: [], placements: [] } }));
    expect(text).toContain('Codex:\n- (no entries)');
    expect(text).not.toContain('Canvas:');
    expect(text).not.toContain('Planning:');
  });

  it.each([
    { length: 400, excerpt: 'a'.repeat(400) },
    { length: 401, excerpt: `${'a'.repeat(399)}…` },
  ])('a $length-character scene with focus balanced gives the excerpt it should', ({ length, excerpt }) => {
    const ctx = compactFromSnapshot(snapshot({ scenes: [{ id: 's', title: 'T', status: 'draft', act: 1, chapterId: 'c', content: 'a'.repeat(length), wordCount: 1 }] }));
    expect(ctx.scenes[0].excerpt).toBe(excerpt);
  });

  it('a first scene line longer than the scene share leaves the section out, short lines after it too', () => {
    const scenes = [
      { id: 'long', title: 'Long', status: 'draft', act: 1, chapterId: 'c', content: 'word '.repeat(400), wordCount: 400 },
      { id: 'short', title: 'Short', status: 'draft', act: 1, chapterId: 'c', content: 'Tiny.', wordCount: 1 },
    ];
    expect(format(snapshot({ scenes }), { focus: 'codex-heavy' }, 1000)).not.toContain('Scenes:');
  });

  it('cuts a long mention to fit its share instead of dropping the section', () => {
    const long = { id: 's9', title: 'Storm', status: 'draft', act: 1, chapterId: 'c', content: 'rain "and" wind '.repeat(60), wordCount: 900 };
    const text = format(snapshot({ scenes: [long] }), { mentions: [{ kind: 'scene', id: 's9' }, { kind: 'character', id: 'k1' }] });
    const mentions = text.slice(text.indexOf('Mentions:\n') + 'Mentions:\n'.length).split('\n\n')[0].split('\n');
    const share = Math.floor(Math.floor(0.88 * 3000) * 0.1);
    expect(mentions[0]).toMatch(/^- @scene:Storm \{"title":"Storm","status":"draft","act":1,"excerpt":"rain \\"and\\" wind .*…"\}$/);
    expect(mentions.join('\n').length + mentions.length).toBeLessThanOrEqual(share);
  });

  it('skips mentions it cannot find and a "character" that is not one', () => {
    const ctx = compactFromSnapshot(snapshot(), {
      mentions: [{ kind: 'character', id: 'k2' }, { kind: 'scene', id: 'gone' }, { kind: 'canvas', id: 'cv1' }, { kind: 'codex', id: 'k2' }],
    });
    expect(ctx.mentions).toEqual([
      { kind: 'canvas', id: 'cv1', label: 'Plot', payload: { name: 'Plot' } },
      { kind: 'codex', id: 'k2', label: 'Saltreach', payload: { type: 'location', name: 'Saltreach', description: '' } },
    ]);
  });
});

describe('gathering from the data functions', () => {
  beforeEach(() => startFreshWindow());

  it('reads the scenes as plain text, with the synopsis for a scene without text', async () => {
    await dbCreateProject({ id: 'p1', title: 'Book', genre: 'Noir', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '2026-01-01T00:00:00Z' });
    const chapter = await dbCreateChapter('p1', 'One');
    const written = await dbCreateScene(chapter.id, 'Written');
    await dbCreateScene(chapter.id, 'Planned', { synopsis: 'They meet.' });
    const doc = { type: 'doc', content: [{ type: 'paragraph', content: [{ type: 'text', text: 'Rain  on' }, { type: 'text', text: 'the glass.' }] }] };
    await dbSaveScene({ id: written.id, title: 'Written', wordCount: 4, updatedAt: '2026-01-01T00:00:00Z', content: JSON.stringify(doc) });
    const snap = await gatherContextSnapshot('p1');
    expect(snap.project).toEqual({ id: 'p1', title: 'Book', genre: 'Noir' });
    expect(snap.scenes.map((s) => [s.title, s.content])).toEqual([
      ['Written', 'Rain on the glass.'],
      ['Planned', 'They meet.'],
    ]);
    await expect(gatherContextSnapshot('nope')).rejects.toThrow('Project not found: nope');
  });

  it('puts the answered writer memory in front of the context', async () => {
    await dbCreateProject({ id: 'p1', title: 'Book', genre: '', emoji: '', cover: '', words: 0, chapters: 0, progress: 0, updatedAt: '2026-01-01T00:00:00Z' });
    await writeWriterMemory('p1', '# Writer Memory — Book\n\n## Canon rules\nNo magic.\n\n## Voice & tone\n(not set yet)\n');
    const { context, promptBlock } = await contextWithMemory('p1', { projectTitle: 'Book' });
    expect(context).toBe('Project: "Book"\nWords: 0\n\nCodex:\n- (no entries)');
    expect(promptBlock).toBe(`Writer memory (follow these notes for this book):\n# Writer Memory — Book\n\n## Canon rules\nNo magic.\n\n${context}`);
  });
});
