// The left panel's figures that follow typing: the project's words and the
// daily goal. Each reads the store and the open scene's live count itself,
// so a keystroke re-renders these lines, not the page around them.
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { useLiveWords } from '../core';
import { useNumberFormat } from '../../dashboard/hooks/useNumberFormat';

/** "{words} words · {n} chapters": the stored counts, the open scene's live one in place of its own. */
export function ProjectCounts() {
  const { t } = useI18n();
  const format = useNumberFormat();
  const scenes = useAppStore((s) => s.projects.scenes);
  const chapterCount = useAppStore((s) => s.projects.chapters.length);
  const activeSceneId = useAppStore((s) => s.projects.activeSceneId);
  const live = useLiveWords();
  let words = 0;
  for (const scene of scenes) {
    words += scene.id === activeSceneId && live.sceneId === scene.id ? live.words : Number(scene.wordCount) || 0;
  }
  return (
    <div className="editor-project-counts">
      {format(words)} {t('common.words')} · {chapterCount} {t('editor.chaptersLabel')}
    </div>
  );
}

/** "DAILY GOAL", the day's words (live while typing) against the goal, and its bar. */
export function DailyGoal() {
  const { t } = useI18n();
  const format = useNumberFormat();
  const storedDaily = useAppStore((s) => s.ui.dailyWords);
  const dailyGoal = useAppStore((s) => s.ui.dailyGoal);
  const live = useLiveWords();
  const dailyWords = live.daily ?? storedDaily;
  const goalReached = dailyGoal > 0 && dailyWords >= dailyGoal;
  return (
    <div className="editor-daily-goal">
      <div>
        {t('editor.dailyGoal')}
        {goalReached ? ' ✅' : ''}
      </div>
      <div>
        {format(dailyWords)}
        {dailyGoal > 0 ? ` / ${format(dailyGoal)}` : ''}
      </div>
      <div className="editor-daily-bar">
        <span style={{ width: `${Math.min(100, (dailyWords / Math.max(1, dailyGoal)) * 100)}%` }} />
      </div>
    </div>
  );
}
