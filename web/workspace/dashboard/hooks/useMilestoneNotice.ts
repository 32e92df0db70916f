import { useEffect } from 'react';
import { useI18n } from '@/i18n';
import { useAppStore } from '@/shell/store';
import { dbGetStats } from '../data';

export const MILESTONE_KEY = 'qs:feedback-milestone-10k';
const MILESTONE_WORDS = 10000;

// The address is a build setting; without one there is nowhere to send the
// story, so the notice is not offered (and stays available for a later build).
const FEEDBACK_ADDRESS: string = (import.meta.env.VITE_QS_FEEDBACK_EMAIL as string | undefined)?.trim() ?? '';

function openMail(address: string): void {
  const link = document.createElement('a');
  link.href = `mailto:${encodeURIComponent(address).replace('%40', '@')}`;
  link.rel = 'noopener';
  link.click();
}

export function useMilestoneNotice(): void {
  const { t } = useI18n();
  useEffect(() => {
    if (!FEEDBACK_ADDRESS) return;
    try {
      if (localStorage.getItem(MILESTONE_KEY) !== null) return;
    } catch {
      return;
    }
    let live = true;
    dbGetStats()
      .then((stats) => {
        if (!live || stats.totalWords < MILESTONE_WORDS) return;
        localStorage.setItem(MILESTONE_KEY, '1');
        useAppStore.getState().ui.pushToast({
          tone: 'info',
          title: t('dashboard.feedbackMilestoneTitle'),
          description: t('dashboard.feedbackMilestoneDesc'),
          action: { label: t('dashboard.feedbackMilestoneAction'), onClick: () => openMail(FEEDBACK_ADDRESS) },
        });
      })
      .catch(() => {});
    return () => { live = false; };
    // Once per mount.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
