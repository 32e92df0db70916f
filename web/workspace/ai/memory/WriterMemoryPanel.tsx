// What the AI remembers about the book, for the Settings page: seven answers
// the writer gives (or lets the AI propose), kept in the writer memory.
// Sections the panel does not edit (an accepted "Themes", say) are shown as
// they are and kept when the answers are saved.
import { useCallback, useEffect, useState } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { Button, ConfirmModal, useConfirm } from '../../../ui/kit';
import { extractMemoryUpdate } from '../actions';
import { contextWithMemory } from '../context';
import { MemoryDiffPreview } from '../previews/MemoryDiffPreview';
import { streamChat } from '../prompts';
import { memoryDiff, type MemoryDiffEntry } from './merge';
import { MEMORY_SECTION_HEADINGS, NOT_SET, isUnanswered, memoryTitleLine, scaffoldWriterMemory, splitMemorySections, type MemorySection } from './sections';
import { mergeWriterMemory, readWriterMemory, stampWriterMemory, writeWriterMemory, writerMemoryStamp } from './storage';

type Heading = (typeof MEMORY_SECTION_HEADINGS)[number];

const KEYS: Readonly<Record<Heading, string>> = {
  'Voice & tone': 'Voice',
  'Canon rules': 'Canon',
  'Active plot threads': 'Plot',
  'Character focus': 'Character',
  'Decisions with the author': 'Decisions',
  'Current focus': 'Focus',
  'Things to avoid': 'Avoid',
};

export type MemoryAnswers = Record<Heading, string>;

const isFixed = (heading: string): heading is Heading => (MEMORY_SECTION_HEADINGS as readonly string[]).includes(heading);

export function answersOf(memory: string): { answers: MemoryAnswers; others: MemorySection[] } {
  const answers = Object.fromEntries(MEMORY_SECTION_HEADINGS.map((h) => [h, ''])) as MemoryAnswers;
  const others: MemorySection[] = [];
  for (const section of splitMemorySections(memory)) {
    if (isFixed(section.heading)) answers[section.heading] = isUnanswered(section.body) ? '' : section.body;
    else others.push(section);
  }
  return { answers, others };
}

/** The seven answers in order, then every other section as it was. */
export function memoryFromAnswers(title: string | undefined, answers: MemoryAnswers, others: readonly MemorySection[]): string {
  const sections = [
    ...MEMORY_SECTION_HEADINGS.map((h) => `## ${h}\n${answers[h].trim() || NOT_SET}`),
    ...others.map((s) => `## ${s.heading}\n${s.body.trim() || NOT_SET}`),
  ];
  return `${memoryTitleLine(title)}\n\n${sections.join('\n\n')}\n`;
}

const MEMORY_EXAMPLE = JSON.stringify({ type: 'memory.update', sections: { 'Voice & tone': '...' }, reason: 'one short sentence' });

interface Proposal {
  sections: Record<string, string>;
  reason: string;
  diff: MemoryDiffEntry[];
}

export function WriterMemoryPanel() {
  const { t, locale } = useI18n();
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId) ?? null);
  const connected = useAppStore((s) => s.ai.connected);
  const [memory, setMemory] = useState('');
  const [editing, setEditing] = useState<MemoryAnswers | null>(null);
  const [status, setStatus] = useState('');
  const [busy, setBusy] = useState(false);
  const [proposal, setProposal] = useState<Proposal | null>(null);
  const [stamp, setStamp] = useState<string | null>(null);
  const { confirm, modalProps } = useConfirm();
  const projectId = project?.id ?? null;
  const title = project?.title;

  const reload = useCallback(async () => {
    if (!projectId) return;
    setMemory(await readWriterMemory(projectId, title));
    setStamp(writerMemoryStamp(projectId));
  }, [projectId, title]);

  useEffect(() => {
    void reload();
  }, [reload]);

  if (!projectId) {
    return (
      <section className="writer-memory">
        <h3>{t('settings.writerMemoryTitle')}</h3>
        <p>{t('settings.writerMemoryNoProject')}</p>
      </section>
    );
  }

  const { answers, others } = answersOf(memory);
  const finish = async (stored: boolean, message: string) => {
    if (!stored) {
      setStatus(t('settings.writerMemoryNotSaved'));
      return;
    }
    stampWriterMemory(projectId);
    setStatus(message);
    await reload();
  };

  const save = async () => {
    if (!editing) return;
    const stored = await writeWriterMemory(projectId, memoryFromAnswers(title, editing, others));
    if (stored) setEditing(null);
    await finish(stored, t('settings.writerMemorySaved'));
  };

  const reset = async () => {
    const yes = await confirm({ title: t('settings.writerMemoryReset'), body: t('settings.writerMemoryResetConfirm'), confirmLabel: t('settings.writerMemoryReset') });
    if (!yes) return;
    await finish(await writeWriterMemory(projectId, scaffoldWriterMemory(title)), t('settings.writerMemoryResetDone'));
  };

  const letAiUpdate = async () => {
    setBusy(true);
    setStatus(t('settings.writerMemoryAiWorking'));
    setProposal(null);
    try {
      const { promptBlock } = await contextWithMemory(projectId, { focus: 'balanced', projectTitle: title });
      const prompt = `Based on the project context, propose updates to WRITER_MEMORY. Reply with a short note, then JSON: ${MEMORY_EXAMPLE}. Only include sections that should change.`;
      const result = await streamChat({ prompt, context: promptBlock, onChunk: () => {} });
      if (result.error) throw result.error;
      const update = extractMemoryUpdate(result.text);
      if (!update) {
        setStatus(t('settings.writerMemoryAiFailed'));
        return;
      }
      setProposal({ sections: update.sections, reason: update.reason, diff: memoryDiff(memory || scaffoldWriterMemory(title), update.sections) });
      setStatus('');
    } catch (error) {
      setStatus(error instanceof Error ? error.message : String(error));
    } finally {
      setBusy(false);
    }
  };

  const saveProposal = async () => {
    if (!proposal) return;
    const { stored } = await mergeWriterMemory(projectId, { sections: proposal.sections, reason: proposal.reason }, title);
    if (stored) setProposal(null);
    await finish(stored, t('settings.writerMemorySaved'));
  };

  return (
    <section className="writer-memory">
      <h3>{t('settings.writerMemoryTitle')}</h3>
      <p>{t('settings.writerMemoryDesc')}</p>
      {stamp && <p className="writer-memory__stamp">{t('settings.writerMemoryUpdated', { date: new Date(stamp).toLocaleString(locale) })}</p>}
      <p className="writer-memory__status" role="status">
        {status}
      </p>
      {proposal ? (
        <div className="writer-memory__proposal">
          <MemoryDiffPreview diff={proposal.diff} reason={proposal.reason} />
          <Button size="sm" variant="primary" onClick={() => void saveProposal()}>
            {t('settings.writerMemorySaveProposal')}
          </Button>
          <Button size="sm" variant="ghost" onClick={() => setProposal(null)}>
            {t('settings.writerMemoryDismiss')}
          </Button>
        </div>
      ) : null}
      {editing ? (
        <div className="writer-memory__edit">
          {MEMORY_SECTION_HEADINGS.map((heading) => (
            <label key={heading} className="writer-memory__field">
              <span>{t(`settings.writerMemoryLabel${KEYS[heading]}`)}</span>
              <small>{t(`settings.writerMemoryHelp${KEYS[heading]}`)}</small>
              <textarea rows={3} placeholder={t('settings.writerMemorySkip')} value={editing[heading]} onChange={(e) => setEditing({ ...editing, [heading]: e.target.value })} />
              {editing[heading] && (
                <Button size="xs" variant="ghost" onClick={() => setEditing({ ...editing, [heading]: '' })}>
                  {t('settings.writerMemorySkip')}
                </Button>
              )}
            </label>
          ))}
          <Button size="sm" variant="primary" onClick={() => void save()}>
            {t('common.save')}
          </Button>
          <Button size="sm" variant="ghost" onClick={() => setEditing(null)}>
            {t('common.cancel')}
          </Button>
        </div>
      ) : (
        <div className="writer-memory__cards">
          {MEMORY_SECTION_HEADINGS.map((heading) => (
            <div key={heading} className="writer-memory__card">
              <div className="writer-memory__label">{t(`settings.writerMemoryLabel${KEYS[heading]}`)}</div>
              <small>{t(`settings.writerMemoryHelp${KEYS[heading]}`)}</small>
              <div className="writer-memory__answer">{answers[heading] || t('settings.writerMemoryEmpty')}</div>
            </div>
          ))}
          {others.map((section) => (
            <div key={section.heading} className="writer-memory__card is-other">
              <div className="writer-memory__label">{section.heading}</div>
              <div className="writer-memory__answer">{section.body}</div>
            </div>
          ))}
        </div>
      )}
      {!editing && (
        <div className="writer-memory__actions">
          <Button size="sm" variant="secondary" onClick={() => setEditing(answers)}>
            {t('settings.writerMemoryEdit')}
          </Button>
          {connected && (
            <Button size="sm" variant="secondary" disabled={busy} onClick={() => void letAiUpdate()}>
              {t('settings.writerMemoryLetAi')}
            </Button>
          )}
          <Button size="sm" variant="ghost" onClick={() => void reset()}>
            {t('settings.writerMemoryReset')}
          </Button>
        </div>
      )}
      <p className="writer-memory__hint">{t('settings.writerMemoryAiHint')}</p>
      <ConfirmModal {...modalProps} />
    </section>
  );
}
