import { configure } from '@testing-library/react';
import { forgetWindowState } from '@/platform/windowState';

// A wait ends as soon as the state it waits for is there; its bound only says
// when the wait has failed. On a loaded machine a cold import (a locale's
// texts, a page's code) takes seconds, far past the library's 1 s default.
configure({ asyncUtilTimeout: 30_000 });

// Every test starts from empty storage, as a fresh window would.
beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});

// A CRDT compaction still pending when a file's last test ends would fire after
// its environment is gone (no localStorage) and fail the whole run.
afterAll(() => {
  forgetWindowState('crdt store');
});

// jsdom lays nothing out, and its ranges and text nodes have no boxes. The
// editor asks for them when it scrolls the selection into view; an empty box
// is what a page that is not drawn would give.
const noRects = () => ({ length: 0, item: () => null, [Symbol.iterator]: [][Symbol.iterator] }) as unknown as DOMRectList;
const emptyRect = () => new DOMRect(0, 0, 0, 0);
for (const proto of [Range.prototype, Text.prototype] as Array<{ getClientRects?: unknown; getBoundingClientRect?: unknown }>) {
  proto.getClientRects ??= noRects;
  proto.getBoundingClientRect ??= emptyRect;
}
