// Marks on the page's timeline, read by the start-up benchmark. They are a
// measurement aid only: where the engine refuses one, the page goes on.
export function markTimeline(name: string): void {
  try {
    performance.mark(name);
  } catch {
    // Nothing depends on a mark.
  }
}
