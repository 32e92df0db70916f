// The rail at the panel's edge: one button per rail. A click opens that rail,
// or closes the panel when that rail is already open.
import type { Ref } from 'react';
import { useSyncExternalStore } from 'react';
import { useI18n } from '../../../i18n';
import { Icon } from '../../../ui/kit';
import { commentsPanel, subscribeCommentsPanel } from './commentsSlot';
import { setRail, useAiPanel, type Rail } from './panelStore';

export interface RightRailProps {
  /** Whether the panel is shown now. */
  open: boolean;
  setOpen(open: boolean): void;
  aiButtonRef?: Ref<HTMLButtonElement>;
  /** Phones and low windows open the AI rail as a bottom sheet instead. */
  openSheet?: () => void;
}

export function RightRailButtons({ open, setOpen, aiButtonRef, openSheet }: RightRailProps) {
  const { t } = useI18n();
  const rail = useAiPanel((s) => s.rail);
  const Comments = useSyncExternalStore(subscribeCommentsPanel, commentsPanel, commentsPanel);
  const shown = (r: Rail) => open && (rail === r || (r === 'ai' && rail === 'none'));
  const toggle = (r: Rail) => {
    if (r === 'ai' && openSheet) return openSheet();
    if (shown(r)) {
      setRail('none');
      setOpen(false);
    } else {
      setRail(r);
      setOpen(true);
    }
  };
  return (
    <>
      <button
        ref={aiButtonRef}
        type="button"
        className={`editor-rail-btn editor-ai-btn${shown('ai') ? ' is-active' : ''}`}
        aria-pressed={shown('ai')}
        aria-label={t('editor.railAiAssistant')}
        title={t('editor.railAiAssistant')}
        onClick={() => toggle('ai')}
      >
        <Icon name="spark" size={18} />
      </button>
      {Comments && (
        <button
          type="button"
          className={`editor-rail-btn${shown('comments') ? ' is-active' : ''}`}
          aria-pressed={shown('comments')}
          aria-label={t('editor.railComments')}
          title={t('editor.railComments')}
          onClick={() => toggle('comments')}
        >
          <Icon name="comment" size={18} />
        </button>
      )}
    </>
  );
}
