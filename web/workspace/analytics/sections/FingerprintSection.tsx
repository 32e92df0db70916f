// The style fingerprint of the prose as it stands, with the button that keeps
// a snapshot of it.
import { memo } from 'react';
import { useI18n } from '@/i18n';
import { Button } from '@/ui/kit/Button';
import { COLOURS } from '../charts/colours';
import type { CaptureState } from '../data/useSnapshots';
import type { FingerprintMetrics } from '../model/fingerprint';
import { bandColour } from '../model/meter';
import type { TopPhrase } from '../model/repetition';
import { Section } from './parts';

const CAPTURE_LABEL: Record<CaptureState, string> = {
  idle: 'analytics.snapshotCapture',
  saving: 'analytics.snapshotSaving',
  saved: 'analytics.snapshotSaved',
};

export function varietyKey(cv: number): string {
  return cv < 30 ? 'analytics.varietyLow' : cv < 60 ? 'analytics.varietyMed' : 'analytics.varietyHigh';
}

interface FingerprintSectionProps {
  phrases: readonly TopPhrase[];
  metrics: FingerprintMetrics | null;
  capture: CaptureState;
  onCapture: (() => void) | null;
}

export const FingerprintSection = memo(function FingerprintSection({ phrases, metrics, capture, onCapture }: FingerprintSectionProps) {
  const { t } = useI18n();
  const top = phrases[0]?.count ?? 1;
  const button =
    phrases.length > 0 && onCapture ? (
      <Button size="sm" variant="secondary" title={t('analytics.snapshotCaptureHint')} disabled={capture !== 'idle'} onClick={onCapture}>
        {t(CAPTURE_LABEL[capture])}
      </Button>
    ) : null;
  return (
    <Section className="analytics-fingerprint" title={t('analytics.fingerprintTitle')} subtitle={t('analytics.fingerprintSubtitle')} actions={button}>
      {phrases.length === 0 ? (
        <p className="analytics-empty">{t('analytics.fingerprintEmpty')}</p>
      ) : (
        <>
          <ol className="analytics-phrases">
            {phrases.map((phrase) => (
              <li key={phrase.phrase} className="analytics-phrase">
                <span className="analytics-phrase__text">{phrase.phrase}</span>
                <span className="analytics-phrase__track">
                  <span className="analytics-phrase__bar" style={{ width: `${(100 * phrase.count) / top}%` }} />
                </span>
                <span className="analytics-phrase__count">×{phrase.count}</span>
              </li>
            ))}
          </ol>
          {metrics ? (
            <div className="analytics-style">
              <div className="analytics-style__block">
                <h3 className="analytics-subhead">{t('analytics.sentenceLength')}</h3>
                <p className="analytics-style__figure">
                  {metrics.avgSentenceLen} <span className="analytics-muted">{t('analytics.wordsAvg')}</span>
                </p>
                <p className="analytics-muted">
                  {t('analytics.variety')}: {t(varietyKey(metrics.sentenceLenCV))} ({metrics.sentenceLenCV}%)
                </p>
              </div>
              <div className="analytics-style__block">
                <h3 className="analytics-subhead">{t('analytics.vocabDiversity')}</h3>
                <p className="analytics-style__figure" style={{ color: COLOURS[bandColour(metrics.ttr, 40, 25)] }} data-colour={bandColour(metrics.ttr, 40, 25)}>
                  {metrics.ttr}%
                </p>
                <p className="analytics-muted">{t('analytics.typeTokenRatio')}</p>
              </div>
              <div className="analytics-style__block">
                <h3 className="analytics-subhead">{t('analytics.punctPer1k')}</h3>
                <p className="analytics-style__punctuation">
                  <span>! {metrics.exclamations}</span>
                  <span>? {metrics.questions}</span>
                  <span>… {metrics.ellipses}</span>
                  <span>— {metrics.emDashes}</span>
                </p>
              </div>
            </div>
          ) : null}
        </>
      )}
    </Section>
  );
});
