// What the next AI review is asked to look at, beside the toolbar's review button.
import { REVIEW_FOCUSES, type ReviewFocus } from './model/review';

export interface ReviewFocusSelectProps {
  focus: ReviewFocus;
  onChange(focus: ReviewFocus): void;
  disabled?: boolean;
  t: (key: string) => string;
}

export function ReviewFocusSelect({ focus, onChange, disabled, t }: ReviewFocusSelectProps) {
  const label = t('editor.aiReviewFocusLabel');
  return (
    <select className="toolbar-font review-focus" aria-label={label} title={label} value={focus} disabled={disabled} onChange={(e) => onChange(e.target.value as ReviewFocus)}>
      {REVIEW_FOCUSES.map((value) => (
        <option key={value} value={value}>
          {t(`editor.aiReviewFocus.${value}`)}
        </option>
      ))}
    </select>
  );
}
