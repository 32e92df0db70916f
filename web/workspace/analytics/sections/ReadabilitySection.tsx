// The readability report: reading ease, grade, reading time and four meters.
import { memo } from 'react';
import { useI18n } from '@/i18n';
import { COLOURS } from '../charts/colours';
import { bandColour } from '../model/meter';
import { easeLabel, type ReadabilityResult } from '../model/readability';
import { Meter, Section } from './parts';

/** Words a reader reads in a minute. */
const READING_PACE = 200;

interface ReadabilitySectionProps {
  readability: ReadabilityResult | null;
  analysing: boolean;
  totalWords: number;
}

export const ReadabilitySection = memo(function ReadabilitySection({ readability, analysing, totalWords }: ReadabilitySectionProps) {
  const { t } = useI18n();
  let body;
  if (analysing) body = <p className="analytics-empty">{t('analytics.readabilityLoading')}</p>;
  else if (!readability) body = <p className="analytics-empty">{t(totalWords > 0 ? 'analytics.readabilityEmpty' : 'analytics.readabilityNeedsScenes')}</p>;
  else {
    const colour = bandColour(readability.fleschReadingEase, 70, 50);
    body = (
      <div className="analytics-readability">
        <div className="analytics-readability__figures">
          <div className="analytics-readability__ease">
            <span className="analytics-readability__score" style={{ color: COLOURS[colour] }} data-colour={colour}>
              {readability.fleschReadingEase}
            </span>
            <span className="analytics-readability__label">
              {t('analytics.fleschEase')} · {easeLabel(readability.fleschReadingEase)}
            </span>
          </div>
          <dl className="analytics-readability__list">
            <div>
              <dt>{t('analytics.fleschGrade')}</dt>
              <dd>{readability.fleschKincaidGrade}</dd>
            </div>
            <div>
              <dt>{t('analytics.readingTime')}</dt>
              <dd>
                {Math.max(1, Math.ceil(totalWords / READING_PACE))} {t('analytics.readingTimeUnit')}
              </dd>
            </div>
            <div>
              <dt>{t('analytics.avgSentence')}</dt>
              <dd>
                {readability.avgSentenceLength} {t('analytics.avgSentenceUnit')}
              </dd>
            </div>
          </dl>
        </div>
        <div className="analytics-meters">
          <Meter label={t('analytics.vocabularyRichness')} value={readability.uniqueWordsRatio} goal="high" />
          <Meter label={t('analytics.dialogRatio')} value={readability.dialogueRatio} goal="middle" />
          <Meter label={t('analytics.passiveVoice')} value={readability.passiveVoiceRatio} goal="low" />
          <Meter label={t('analytics.complexWords')} value={readability.type3PlusWordsRatio} goal="low" />
        </div>
      </div>
    );
  }
  return (
    <Section className="analytics-readability-section" title={t('analytics.readabilityTitle')} subtitle={t('analytics.readabilitySubtitle')}>
      {body}
    </Section>
  );
});
