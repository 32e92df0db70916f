// Renders editor components with the English texts, as the writer sees them.
import { render, type RenderOptions } from '@testing-library/react';
import type { ReactElement } from 'react';
import { I18nProvider } from '../../i18n';

export function renderInEnglish(ui: ReactElement, options?: RenderOptions) {
  return render(<I18nProvider initialLocale="en">{ui}</I18nProvider>, options);
}
