// The most frequent words and word sequences, each leading to where it first
// appears in the manuscript.
import { memo, useState } from 'react';
import { useI18n } from '@/i18n';
import { BottomSheet } from '@/ui/kit/BottomSheet';
import { Button } from '@/ui/kit/Button';
import type { TextAnalysis } from '../analysis/textAnalysis';
import { Section } from './parts';

export interface RepeatedItem {
  text: string;
  count: number;
  firstOffset: number;
}

const GROUPS: readonly [string, (analysis: TextAnalysis) => RepeatedItem[]][] = [
  ['analytics.phraseTopWords', (a) => a.topWords.map((w) => ({ text: w.word, count: w.count, firstOffset: w.firstOffset }))],
  ['analytics.phraseTopBigrams', (a) => a.topBigrams.map((g) => ({ text: g.ngram, count: g.count, firstOffset: g.firstOffset }))],
  ['analytics.phraseTopTrigrams', (a) => a.topTrigrams.map((g) => ({ text: g.ngram, count: g.count, firstOffset: g.firstOffset }))],
  ['analytics.phraseTopFourgrams', (a) => a.topFourgrams.map((g) => ({ text: g.ngram, count: g.count, firstOffset: g.firstOffset }))],
];

interface RepetitionSectionProps {
  analysis: TextAnalysis | null;
  /** On a phone a row opens a sheet; elsewhere it carries its own jump button. */
  phone: boolean;
  onJump: (firstOffset: number) => void;
}

function Group({ title, items, phone, onOpen, onJump }: { title: string; items: RepeatedItem[]; phone: boolean; onOpen: (item: RepeatedItem) => void; onJump: (item: RepeatedItem) => void }) {
  const { t } = useI18n();
  const [open, setOpen] = useState(true);
  return (
    <div className={`analytics-group${open ? ' is-open' : ''}`}>
      <button type="button" className="analytics-group__head" aria-expanded={open} onClick={() => setOpen((value) => !value)}>
        <span aria-hidden="true">{open ? '▾' : '▸'}</span> {title} ({items.length})
      </button>
      {open ? (
        items.length === 0 ? (
          <p className="analytics-empty">{t('analytics.noPhrases')}</p>
        ) : (
          <ul className="analytics-group__list">
            {items.map((item) => (
              <li key={item.text} className="analytics-repeat">
                {phone ? (
                  <button type="button" className="analytics-repeat__open" onClick={() => onOpen(item)}>
                    <span className="analytics-repeat__text">{item.text}</span>
                    <span className="analytics-repeat__count">{item.count}x</span>
                  </button>
                ) : (
                  <>
                    <span className="analytics-repeat__text">{item.text}</span>
                    <span className="analytics-repeat__count">{item.count}x</span>
                    <Button size="xs" variant="ghost" title={t('analytics.jumpToFirstOccurrence')} onClick={() => onJump(item)}>
                      {t('analytics.jumpTo')} →
                    </Button>
                  </>
                )}
              </li>
            ))}
          </ul>
        )
      ) : null}
    </div>
  );
}

export const RepetitionSection = memo(function RepetitionSection({ analysis, phone, onJump }: RepetitionSectionProps) {
  const { t } = useI18n();
  const [sheet, setSheet] = useState<RepeatedItem | null>(null);
  return (
    <Section className="analytics-repetition" title={t('analytics.phraseRepetitionTitle')} subtitle={t('analytics.phraseRepetitionSubtitle')}>
      {!analysis ? (
        <p className="analytics-empty">{t('analytics.readabilityLoading')}</p>
      ) : (
        <div className="analytics-groups">
          {GROUPS.map(([key, items]) => (
            <Group key={key} title={t(key)} items={items(analysis)} phone={phone} onOpen={setSheet} onJump={(item) => onJump(item.firstOffset)} />
          ))}
        </div>
      )}
      <BottomSheet open={sheet !== null} onClose={() => setSheet(null)} title={sheet?.text}>
        {sheet ? (
          <div className="analytics-sheet">
            <p>{t('analytics.appearsInManuscript', { count: sheet.count })}</p>
            <Button
              variant="primary"
              onClick={() => {
                setSheet(null);
                onJump(sheet.firstOffset);
              }}
            >
              {t('analytics.jumpToFirstOccurrenceAction')}
            </Button>
          </div>
        ) : null}
      </BottomSheet>
    </Section>
  );
});
