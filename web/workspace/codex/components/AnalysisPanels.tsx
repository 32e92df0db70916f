// The Voice Report and World-Building Scan as shown for one entry. Both run
// over the whole project; their results are the page's and serve every entry.
import type { ReactNode } from 'react';
import type { LocalCodexEntry } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import type { ProjectVoiceScan } from '../analysis/projectScans';
import type { ScanType } from '../analysis/scanTypes';
import type { Formality, Verbosity, VoiceProfile } from '../analysis/voiceProfile';
import type { WorldScanResult } from '../analysis/worldScan';
import type { AiAnswer } from '../hooks/useAiAnswers';

export interface AnalysisState<R> {
  result: R | null;
  error: boolean;
  busy: boolean;
  expanded: boolean;
}

export function initialAnalysis<R>(): AnalysisState<R> {
  return { result: null, error: false, busy: false, expanded: true };
}

const VOICE_LABEL_KEYS: Record<Verbosity | Formality, string> = {
  terse: 'codex.voiceTerse',
  moderate: 'codex.voiceModerate',
  verbose: 'codex.voiceVerbose',
  formal: 'codex.voiceFormal',
  neutral: 'codex.voiceNeutral',
  casual: 'codex.voiceCasual',
};

const SCAN_TYPE_KEYS: Record<Exclude<ScanType, 'unknown'>, string> = {
  character: 'codex.scanCharacter',
  location: 'codex.scanLocation',
  object: 'codex.scanObject',
  concept: 'codex.scanConcept',
  faction: 'codex.scanFaction',
};
const UNDOCUMENTED_SHOWN = 5;
const TOP_WORDS_SHOWN = 6;

function AnalysisPanel<R>({ kind, title, runLabel, state, onRun, onToggle, children }: {
  kind: 'voice' | 'world';
  title: string;
  runLabel: string;
  state: AnalysisState<R>;
  onRun: () => void;
  onToggle: () => void;
  children: ReactNode;
}) {
  const { t } = useI18n();
  return (
    <section className={`codex-analysis codex-analysis--${kind}`} aria-label={title}>
      <div className="codex-analysis__head">
        <button type="button" className="codex-analysis__toggle" aria-expanded={state.expanded} onClick={onToggle}>
          <span className={`codex-caret${state.expanded ? ' is-open' : ''}`} aria-hidden="true">
            ▸
          </span>
          {title}
        </button>
        {state.busy ? (
          <span className="codex-spinner" role="status" aria-label={t('codex.scanning')} />
        ) : (
          <button type="button" className="qs-btn qs-btn--secondary qs-btn--xs" onClick={onRun}>
            {runLabel}
          </button>
        )}
      </div>
      {state.expanded && (
        <div className="codex-analysis__body">
          {state.error ? (
            <p className="codex-analysis__error" role="alert">
              {t('codex.scanError')}
            </p>
          ) : (
            children
          )}
        </div>
      )}
    </section>
  );
}

/** What the AI wrote so far, as plain text; a failure in its place, never beside a half answer. */
function AiAnswerView({ answer }: { answer: AiAnswer | undefined }) {
  const { t } = useI18n();
  if (!answer) return null;
  if (answer.failure !== null) {
    return (
      <p className="codex-analysis__error" role="alert">
        {t('editor.aiError')}: {answer.failure}
      </p>
    );
  }
  if (!answer.text) return null;
  return (
    <div className="codex-analysis__answer" aria-live="polite" aria-busy={answer.busy}>
      {answer.text}
    </div>
  );
}

function Row({ label, value }: { label: string; value: ReactNode }) {
  return (
    <div className="codex-analysis__row">
      {label}: {value}
    </div>
  );
}

export function VoiceReportPanel({ entry, state, onRun, onToggle, voiceCheck, onVoiceCheck }: {
  entry: LocalCodexEntry;
  state: AnalysisState<ProjectVoiceScan>;
  onRun: () => void;
  onToggle: () => void;
  voiceCheck?: AiAnswer;
  onVoiceCheck: (profile: VoiceProfile) => void;
}) {
  const { t } = useI18n();
  const report = state.result?.report ?? null;
  const profile = report?.profiles.find((candidate) => candidate.characterName === entry.name) ?? null;
  let body: ReactNode;
  if (!report) body = <p className="codex-analysis__hint">{t('codex.voiceRunHint', { name: entry.name })}</p>;
  else if (!profile || profile.lineCount === 0) body = <p className="codex-analysis__hint">{t('codex.noDialogue', { name: entry.name })}</p>;
  else {
    const shifts = report.inconsistencies.filter((shift) => shift.characterName === entry.name);
    body = (
      <>
        <Row label={t('codex.voiceLines')} value={profile.lineCount} />
        <Row label={t('codex.voiceWords')} value={profile.wordCount} />
        <Row label={t('codex.voiceAvgLine')} value={`${profile.avgWordsPerLine}${t('analytics.wSuffix')}`} />
        <Row label={t('codex.voiceVerbosity')} value={t(VOICE_LABEL_KEYS[profile.verbosityLabel])} />
        <Row label={t('codex.voiceFormality')} value={t(VOICE_LABEL_KEYS[profile.formalityLabel])} />
        <Row label={t('codex.voiceContractions')} value={`${Math.round(profile.contractionRate * 100)}%`} />
        <Row label={t('codex.voiceTopWords')} value={profile.topWords.slice(0, TOP_WORDS_SHOWN).map(([word]) => word).join(', ')} />
        {shifts.map((shift) => (
          <p key={shift.type} className="codex-analysis__warning">
            ⚠ {shift.description}
          </p>
        ))}
        <button type="button" className="codex-analysis__ai qs-btn qs-btn--ghost qs-btn--xs" disabled={voiceCheck?.busy} onClick={() => onVoiceCheck(profile)}>
          {voiceCheck?.busy ? t('codex.analysing') : t('codex.aiVoiceCheck')}
        </button>
        <AiAnswerView answer={voiceCheck} />
      </>
    );
  }
  return (
    <AnalysisPanel kind="voice" title={t('codex.voiceReportTitle')} runLabel={t('codex.runScan')} state={state} onRun={onRun} onToggle={onToggle}>
      {body}
    </AnalysisPanel>
  );
}

export function WorldScanPanel({ entry, state, onRun, onToggle, suggestions, onSuggest }: {
  entry: LocalCodexEntry;
  state: AnalysisState<WorldScanResult>;
  onRun: () => void;
  onToggle: () => void;
  /** The AI's suggestion for each undocumented name asked about. */
  suggestions: Readonly<Record<string, AiAnswer>>;
  onSuggest: (surface: string, type: ScanType) => void;
}) {
  const { t } = useI18n();
  const result = state.result;
  let body: ReactNode;
  if (!result) body = <p className="codex-analysis__hint">{t('codex.worldScanHint')}</p>;
  else {
    const name = entry.name.trim().toLowerCase();
    const found = result.detectedEntities.find((entity) => entity.normalised === name);
    // A warning concerns the entry it names, whichever name the text used.
    const warnings = result.inconsistencies.filter((item) => item.codexId === entry.id || (!!item.entity && item.entity.toLowerCase() === name));
    body = (
      <>
        {found ? (
          <>
            <Row label={t('codex.worldMentioned')} value={t('codex.worldAcrossScenes', { count: found.count })} />
            {found.type !== 'unknown' && <Row label={t('codex.worldEntityType')} value={t(SCAN_TYPE_KEYS[found.type])} />}
          </>
        ) : (
          <p className="codex-analysis__hint">{t('codex.worldNotDetected', { name: entry.name })}</p>
        )}
        {warnings.map((item, index) => (
          <p key={index} className="codex-analysis__warning">
            ⚠ {item.description}
          </p>
        ))}
        {result.newEntities.length > 0 && (
          <div className="codex-analysis__undocumented">
            <div className="codex-analysis__subtitle">{t('codex.undocumentedEntities')}</div>
            {result.newEntities.slice(0, UNDOCUMENTED_SHOWN).map((entity) => {
              const answer = suggestions[entity.surface];
              return (
                <div key={entity.surface} className="codex-analysis__entity" data-surface={entity.surface}>
                  <div className="codex-analysis__entity-head">
                    <span className="codex-analysis__surface">{entity.surface}</span> <span className="codex-analysis__count">{entity.count}×</span>
                    <button
                      type="button"
                      className="codex-analysis__ai qs-btn qs-btn--ghost qs-btn--xs"
                      disabled={answer?.busy}
                      onClick={() => onSuggest(entity.surface, entity.type)}
                    >
                      {answer?.busy ? '…' : t('codex.aiSuggest')}
                    </button>
                  </div>
                  <AiAnswerView answer={answer} />
                </div>
              );
            })}
          </div>
        )}
      </>
    );
  }
  return (
    <AnalysisPanel kind="world" title={t('codex.worldScanTitle')} runLabel={t('codex.scanProject')} state={state} onRun={onRun} onToggle={onToggle}>
      {body}
    </AnalysisPanel>
  );
}
