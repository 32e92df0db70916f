/** Lets the window handle its events between the chapters of a long book. */
export const yieldToWindow = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/**
 * Gives the window a turn once `budgetMs` of work has passed since the last
 * one: long exports stay responsive without paying for a turn per paragraph.
 */
export function createPacer(budgetMs = 30): () => Promise<void> {
  let since = performance.now();
  return async () => {
    if (performance.now() - since < budgetMs) return;
    await yieldToWindow();
    since = performance.now();
  };
}
