/** Lets the window handle its events between the chapters of a long book. */
export const yieldToWindow = () => new Promise<void>((resolve) => setTimeout(resolve, 0));
