/** Where the caret's line sits in typewriter mode: 40 % down the visible height. */
export const TYPEWRITER_LINE = 0.4;

/** The scroll top that puts the caret's line at the typewriter line. */
export function typewriterScrollTop(scrollTop: number, caretTop: number, containerTop: number, containerHeight: number): number {
  return scrollTop + caretTop - containerTop - TYPEWRITER_LINE * containerHeight;
}
