import type { KeyboardEvent as ReactKeyboardEvent } from 'react';
import { wrapTabFocus } from '../../ui/kit/hooks';

/** Keeps Tab and Shift+Tab inside the dialog. */
export function trapFocus(event: ReactKeyboardEvent, container: HTMLElement | null): void {
  wrapTabFocus(event, container);
}
