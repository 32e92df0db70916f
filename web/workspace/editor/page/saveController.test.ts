import { Schema } from '@tiptap/pm/model';
import { SceneSaveController, type SceneTextChange } from './saveController';

const schema = new Schema({ nodes: { doc: { content: 'text*' }, text: {} } });
const docOf = (text: string) => schema.node('doc', null, text ? [schema.text(text)] : []);
const change = (sceneId: string, text: string, title = sceneId): SceneTextChange => ({ projectId: 'p', sceneId, doc: docOf(text), title });
const retitled = (sceneId: string, title: string) => ({ projectId: 'p', sceneId, title });

function setup(outcome: () => boolean | Promise<boolean> = () => true) {
  const written: string[] = [];
  const statuses: string[] = [];
  const controller = new SceneSaveController({
    write: async (c) => {
      const ok = await outcome();
      // A change of the title alone shows as the title.
      written.push(c.doc ? `${c.sceneId}:${c.doc.textContent}${c.title === c.sceneId ? '' : ` "${c.title}"`}` : `${c.sceneId} "${c.title}"`);
      return ok;
    },
    onStatus: (status, c) => statuses.push(`${status}:${c.sceneId}`),
  });
  return { controller, written, statuses };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('the save controller', () => {
  it('writes 5000 ms after the last change of a short burst', async () => {
    const { controller, written, statuses } = setup();
    controller.changed(change('a', 'H'));
    await vi.advanceTimersByTimeAsync(1000);
    controller.changed(change('a', 'He'));
    await vi.advanceTimersByTimeAsync(3999);
    expect(written).toEqual([]);
    expect(statuses.at(-1)).toBe('dirty:a');
    await vi.advanceTimersByTimeAsync(1);
    expect(written).toEqual(['a:He']);
    expect(statuses.slice(-2)).toEqual(['saving:a', 'saved:a']);
  });

  it('while the writer keeps typing, stores the scene at least every 5000 ms, and the last text after a 5000 ms pause', async () => {
    const writes: { at: number; text: string }[] = [];
    const controller = new SceneSaveController({
      write: async (c) => {
        writes.push({ at: Date.now(), text: c.doc!.textContent });
        return true;
      },
      onStatus: () => {},
    });
    const start = Date.now();
    const typedAt: { at: number; text: string }[] = [];
    let text = '';
    for (let at = 0; at < 20_000; at += 300) {
      text += 'w';
      typedAt.push({ at: Date.now(), text });
      controller.changed(change('a', text));
      await vi.advanceTimersByTimeAsync(300);
    }
    const lastEdit = typedAt.at(-1)!;
    await vi.advanceTimersByTimeAsync(5000 - 300);
    expect(writes.at(-1)!.text).toBe(text);
    expect(writes.at(-1)!.at).toBeLessThanOrEqual(lastEdit.at + 5000);
    const count = writes.length;
    await vi.advanceTimersByTimeAsync(60_000);
    expect(writes).toHaveLength(count);
    // Every keystroke reached storage within 5000 ms of being typed.
    for (const typed of typedAt) {
      const stored = writes.find((w) => w.at >= typed.at && w.text.length >= typed.text.length);
      expect(stored!.at - typed.at).toBeLessThanOrEqual(5000);
    }
    expect(writes.filter((w) => w.at - start < 20_000).length).toBeGreaterThanOrEqual(3);
  });

  it('a flush writes at once, takes the document synchronously, and cancels the timer', async () => {
    const { controller, written } = setup();
    controller.changed(change('a', 'draft'));
    const done = controller.flush();
    expect(controller.hasPending()).toBe(false);
    expect(await done).toBe(true);
    await vi.advanceTimersByTimeAsync(10000);
    expect(written).toEqual(['a:draft']);
  });

  it('a change of another scene writes the pending one first, in order', async () => {
    const { controller, written } = setup();
    controller.changed(change('a', 'first'));
    controller.changed(change('b', 'second'));
    await controller.flush();
    expect(written).toEqual(['a:first', 'b:second']);
  });

  it('reports "saved" only when the write reached storage; a failure keeps the change for a retry', async () => {
    let ok = false;
    const { controller, written, statuses } = setup(() => ok);
    controller.changed(change('a', 'text'));
    expect(await controller.flush()).toBe(false);
    expect(statuses.at(-1)).toBe('error:a');
    expect(controller.hasPending('a')).toBe(true);
    ok = true;
    expect(await controller.flush()).toBe(true);
    expect(statuses.at(-1)).toBe('saved:a');
    expect(written).toEqual(['a:text', 'a:text']);
  });

  it('a cleared scene is written as cleared', async () => {
    const { controller, written } = setup();
    controller.changed(change('a', ''));
    await vi.advanceTimersByTimeAsync(5000);
    expect(written).toEqual(['a:']);
  });

  it('an edit during a slow write stays dirty until its own write', async () => {
    let release: (v: boolean) => void = () => {};
    const { controller, statuses } = setup(() => new Promise<boolean>((r) => (release = r)));
    controller.changed(change('a', 'one'));
    const first = controller.flush();
    await Promise.resolve();
    controller.changed(change('a', 'one two'));
    release(true);
    await first;
    expect(statuses.at(-1)).toBe('dirty:a');
    expect(controller.hasPending('a')).toBe(true);
  });

  describe('a new title', () => {
    it('alone is written 600 ms after its last keystroke, at the latest 600 ms after its first, through the same statuses', async () => {
      const { controller, written, statuses } = setup();
      controller.retitle(retitled('a', 'T'));
      await vi.advanceTimersByTimeAsync(400);
      controller.retitle(retitled('a', 'Ti'));
      expect(statuses.at(-1)).toBe('dirty:a');
      await vi.advanceTimersByTimeAsync(199);
      expect(written).toEqual([]);
      await vi.advanceTimersByTimeAsync(1);
      expect(written).toEqual(['a "Ti"']);
      expect(statuses.slice(-2)).toEqual(['saving:a', 'saved:a']);
      await vi.advanceTimersByTimeAsync(10_000);
      expect(written).toEqual(['a "Ti"']);
    });

    it('joins a pending text change and brings its write forward: one write with both', async () => {
      const { controller, written } = setup();
      controller.changed(change('a', 'text'));
      await vi.advanceTimersByTimeAsync(1000);
      controller.retitle(retitled('a', 'Night'));
      await vi.advanceTimersByTimeAsync(600);
      expect(written).toEqual(['a:text "Night"']);
    });

    it('carries along the text whose write failed', async () => {
      let ok = false;
      const { controller, written } = setup(() => ok);
      controller.changed(change('a', 'text'));
      await controller.flush();
      ok = true;
      controller.retitle(retitled('a', 'Night'));
      await vi.advanceTimersByTimeAsync(600);
      expect(written).toEqual(['a:text', 'a:text "Night"']);
      expect(controller.hasPending()).toBe(false);
    });

    it('of another scene writes the pending change first', async () => {
      const { controller, written } = setup();
      controller.changed(change('a', 'text'));
      controller.retitle(retitled('b', 'Dawn'));
      await vi.advanceTimersByTimeAsync(600);
      expect(written).toEqual(['a:text', 'b "Dawn"']);
    });

    it('alone is kept for a retry when its write fails, and a later text change carries it', async () => {
      let ok = false;
      const { controller, written, statuses } = setup(() => ok);
      controller.retitle(retitled('a', 'Dawn'));
      await vi.advanceTimersByTimeAsync(600);
      expect(statuses.at(-1)).toBe('error:a');
      expect(controller.hasPending('a')).toBe(true);
      ok = true;
      controller.changed(change('a', 'text', 'Dawn'));
      await controller.flush();
      expect(written).toEqual(['a "Dawn"', 'a:text "Dawn"']);
      expect(statuses.at(-1)).toBe('saved:a');
    });
  });
});
