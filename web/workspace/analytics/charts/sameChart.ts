// Charts are drawn again only when what they show changed: a new analysis of
// unchanged prose hands them equal figures in new objects.
export function sameChartProps<P extends object>(previous: P, next: P): boolean {
  return JSON.stringify(previous) === JSON.stringify(next);
}
