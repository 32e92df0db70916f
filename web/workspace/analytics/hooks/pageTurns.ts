// The analytics page is put on screen a piece at a time: a section shown, a
// chart built, the charts' code warmed. Every piece waits in one queue and
// takes a turn of its own after a paint, and its update is drawn in that turn
// (flushSync): two pieces never share a task, as two updates left to the
// renderer's own scheduling would when they come after the same paint.
import { flushSync } from 'react-dom';
import { afterNextPaint } from '../../../platform/afterNextPaint';

const waiting: Array<() => void> = [];
let turnTaken = false;

function nextTurn() {
  if (turnTaken || waiting.length === 0) return;
  turnTaken = true;
  afterNextPaint(() => {
    turnTaken = false;
    const run = waiting.shift();
    if (run) flushSync(run);
    nextTurn();
  });
}

/** Queues `run` (a state update, drawn at once) for a turn of its own; answers a function that takes it out of the queue. */
export function awaitPageTurn(run: () => void): () => void {
  waiting.push(run);
  nextTurn();
  return () => {
    const at = waiting.indexOf(run);
    if (at >= 0) waiting.splice(at, 1);
  };
}
