import { appEvents } from './events';

afterEach(() => appEvents.all.clear());

describe('appEvents', () => {
  it('calls handlers in order, then the "*" handlers, even for events nobody listens to', () => {
    const seen: string[] = [];
    appEvents.on('scene:saved', () => seen.push('first'));
    appEvents.on('scene:saved', () => seen.push('second'));
    appEvents.on('*', (name) => seen.push(`*:${String(name)}`));
    appEvents.emit('scene:saved', { sceneId: 's' });
    appEvents.emit('project:deleted', { projectId: 'p' });
    expect(seen).toEqual(['first', 'second', '*:scene:saved', '*:project:deleted']);
  });

  it('off without a handler removes every handler of the name', () => {
    const handler = vi.fn();
    appEvents.on('codex:updated', handler);
    appEvents.on('codex:updated', handler);
    appEvents.off('codex:updated');
    appEvents.emit('codex:updated', { entryId: 'e' });
    expect(handler).not.toHaveBeenCalled();
  });
});
