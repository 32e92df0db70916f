// Whether an on-screen keyboard covers the page. A window that shrinks is not
// enough: a desktop window made narrow and then lower would hide the bottom
// bar for good. The keyboard is inferred only on a touch device while an
// editable element has the focus, and the height it is measured against is
// taken again at every resize made without such a focus.

export const UNCOVERED_LIMIT = 50;
export const SHRINK_LIMIT = 80;
export const ORIENTATION_SETTLE_MS = 280;

export interface KeyboardMeasure {
  innerHeight: number;
  /** The visual viewport's height and top offset (the window's own height and 0 without one). */
  viewportHeight: number;
  viewportTop: number;
  touch: boolean;
  editableFocused: boolean;
}

/** Keeps the reference height between measurements. */
export class KeyboardWatch {
  private baseline: number;

  constructor(innerHeight: number) {
    this.baseline = innerHeight;
  }

  measure(m: KeyboardMeasure): boolean {
    if (!m.touch || !m.editableFocused) {
      this.baseline = m.innerHeight;
      return false;
    }
    const uncovered = m.innerHeight - m.viewportHeight - m.viewportTop;
    return uncovered > UNCOVERED_LIMIT || this.baseline - m.innerHeight > SHRINK_LIMIT;
  }

  /** After an orientation change the new height is the reference. */
  rebase(innerHeight: number): void {
    this.baseline = innerHeight;
  }
}

export function isEditable(element: Element | null): boolean {
  if (!element) return false;
  if (element instanceof HTMLTextAreaElement) return !element.readOnly;
  if (element instanceof HTMLInputElement) {
    return !element.readOnly && !['button', 'checkbox', 'radio', 'range', 'submit', 'reset', 'file', 'color'].includes(element.type);
  }
  return element instanceof HTMLElement && element.isContentEditable;
}

/** The current window's figures. */
export function measureWindow(win: Window, touch: boolean): KeyboardMeasure {
  const vv = win.visualViewport;
  return {
    innerHeight: win.innerHeight,
    viewportHeight: vv?.height ?? win.innerHeight,
    viewportTop: vv?.offsetTop ?? 0,
    touch,
    editableFocused: isEditable(win.document.activeElement),
  };
}
