// What an empty board shows, and the hint shown until it is dismissed once.
import { useState } from 'react';
import { useI18n } from '../../../i18n';
import { EmptyState } from '../../../ui/kit';

export const HINT_KEY = 'qs_canvas_hint';

export function EmptyBoard({ onRelationships, onStoryBeats }: { onRelationships(): void; onStoryBeats(): void }) {
  const { t } = useI18n();
  return (
    <div className="canvas-empty">
      <EmptyState
        title={t('canvas.emptyTitle')}
        body={t('canvas.emptyBody')}
        primaryCta={{ label: t('canvas.emptyCtaRelationships'), onClick: onRelationships }}
        secondaryCta={{ label: t('canvas.emptyCtaStoryBeats'), onClick: onStoryBeats }}
      />
    </div>
  );
}

function hintDismissed(): boolean {
  try {
    return localStorage.getItem(HINT_KEY) === '1';
  } catch {
    return false;
  }
}

const HINT_LINES = [
  ['scene', 'canvas.hintCardScene'],
  ['character', 'canvas.hintCardCharacter'],
  ['idea', 'canvas.hintCardIdea'],
  ['question', 'canvas.hintCardQuestion'],
] as const;

export function CanvasHint() {
  const { t } = useI18n();
  const [shown, setShown] = useState(() => !hintDismissed());
  if (!shown) return null;
  const dismiss = () => {
    try {
      localStorage.setItem(HINT_KEY, '1');
    } catch {
      // The hint still goes for this page.
    }
    setShown(false);
  };
  return (
    <aside className="canvas-hint" aria-label={t('canvas.hintTitle')}>
      <h3 className="canvas-hint__title">{t('canvas.hintTitle')}</h3>
      <p className="canvas-hint__body">{t('canvas.hintBody')}</p>
      <ul className="canvas-hint__list">
        {HINT_LINES.map(([type, key]) => (
          <li key={type}>
            <span className={`canvas-hint__dot canvas-hint__dot--${type}`} aria-hidden="true" />
            {t(key)}
          </li>
        ))}
      </ul>
      <button type="button" className="canvas-hint__dismiss" onClick={dismiss}>
        {t('canvas.hintDismiss')}
      </button>
    </aside>
  );
}
