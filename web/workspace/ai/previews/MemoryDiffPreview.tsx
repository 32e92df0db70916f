// What a memory update would change, section by section: now and proposed.
import { useI18n } from '../../../i18n';
import type { MemoryDiffEntry } from '../memory';

export function MemoryDiffPreview({ diff, reason }: { diff: readonly MemoryDiffEntry[]; reason?: string }) {
  const { t } = useI18n();
  return (
    <div className="memory-diff-preview">
      {reason && reason.trim() && (
        <div className="memory-diff-preview__reason">
          <strong>{t('editor.memoryDiffReason')}</strong> {reason}
        </div>
      )}
      <ul className="memory-diff-preview__list">
        {diff.map((entry) => (
          <li key={entry.heading} className="memory-diff-preview__item">
            <div className="memory-diff-preview__heading">{entry.heading}</div>
            <div className="memory-diff-preview__cols">
              <div>
                <div className="memory-diff-preview__label">{t('editor.memoryDiffBefore')}</div>
                <div className="memory-diff-preview__text">{entry.before || '—'}</div>
              </div>
              <div>
                <div className="memory-diff-preview__label">{t('editor.memoryDiffAfter')}</div>
                <div className="memory-diff-preview__text">{entry.after}</div>
              </div>
            </div>
          </li>
        ))}
      </ul>
    </div>
  );
}
