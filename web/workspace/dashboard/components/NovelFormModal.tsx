import { useEffect, useRef, useState, type ChangeEvent } from 'react';
import { useI18n } from '@/i18n';
import { Button } from '@/ui/kit/Button';
import { Modal } from '@/ui/kit/Modal';
import { COVER_PRESET_IDS, isImageCover, presetCover } from '../model/covers';
import { CoverImageError, prepareCoverImage } from '../model/coverUpload';
import { genreLabels, storedGenre } from '../model/genres';
import {
  initialCoverMode, initialNovelForm, NOVEL_EMOJIS, TARGET_WORDS_MAX, TARGET_WORDS_MIN, TARGET_WORDS_STEP, toggleEmoji,
  type CoverMode, type NovelForm,
} from '../model/novelForm';
import { PROJECT_TEMPLATES } from '../model/templates';
import { useNumberFormat } from '../hooks/useNumberFormat';
import { CoverArt } from './CoverArt';

export type NovelFormMode = 'create' | 'edit';

interface NovelFormModalProps {
  open: boolean;
  mode: NovelFormMode;
  initial?: Partial<NovelForm>;
  onClose: () => void;
  /** Resolves when the submission is over, whatever its outcome. */
  onSubmit: (form: NovelForm) => Promise<void>;
  onCoverError: (reason: CoverImageError['reason']) => void;
}

const STEP_TITLES = ['dashboard.stepCoverGenre', 'dashboard.stepDetails', 'dashboard.stepWordGoal'];
const LAST_STEP = 2;

export function NovelFormModal({ open, mode, initial, onClose, onSubmit, onCoverError }: NovelFormModalProps) {
  const { t } = useI18n();
  const format = useNumberFormat();
  const labels = genreLabels(t);
  const [step, setStep] = useState(0);
  const [form, setForm] = useState<NovelForm>(() => initialNovelForm(initial, labels[0]));
  const [coverMode, setCoverMode] = useState<CoverMode>('gradient');
  const [templateMenuOpen, setTemplateMenuOpen] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const submittingRef = useRef(false);
  const titleRef = useRef<HTMLInputElement | null>(null);
  const fileRef = useRef<HTMLInputElement | null>(null);

  // Every opening starts afresh from the initial values.
  useEffect(() => {
    if (!open) return;
    const next = initialNovelForm(initial, labels[0]);
    setForm(next);
    setCoverMode(initialCoverMode(next.cover));
    setStep(0);
    setTemplateMenuOpen(false);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);

  useEffect(() => {
    if (!open || step !== 1) return;
    const frame = requestAnimationFrame(() => titleRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open, step]);

  if (!open) return null;

  const patch = (fields: Partial<NovelForm>) => setForm((current) => ({ ...current, ...fields }));
  const titleBlank = form.title.trim() === '';
  const other = t('genres.other');

  const submit = async () => {
    if (submittingRef.current) return;
    submittingRef.current = true;
    setSubmitting(true);
    try {
      await onSubmit(form);
    } finally {
      submittingRef.current = false;
      setSubmitting(false);
    }
  };

  const onPrimary = () => {
    if (step < LAST_STEP) setStep(step + 1);
    else void submit();
  };

  const onFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    try {
      patch({ cover: await prepareCoverImage(file) });
    } catch (error) {
      onCoverError(error instanceof CoverImageError ? error.reason : 'unreadable');
    }
  };

  const primaryLabel = step < LAST_STEP ? t('common.next') : mode === 'create' ? t('dashboard.createNovel') : t('common.save');
  const imageCover = isImageCover(form.cover);

  return (
    <Modal
      isOpen={open}
      onClose={onClose}
      title={mode === 'create' ? t('dashboard.modalTitle') : t('dashboard.editModalTitle')}
      className="qs-novel-wizard-modal"
    >
      <Modal.Body>
        <div className="qs-wizard-pips" aria-hidden="true">
          {STEP_TITLES.map((key, index) => (
            <span key={key} className={`qs-wizard-pip${index <= step ? ' is-reached' : ''}`} />
          ))}
        </div>
        <div className="qs-wizard-step-title">{t(STEP_TITLES[step])}</div>

        {step === 0 && (
          <div className="qs-wizard-step">
            <div className="qs-wizard-segments" role="tablist">
              {(['gradient', 'emoji', 'upload'] as const).map((key) => (
                <button
                  key={key}
                  type="button"
                  role="tab"
                  aria-selected={coverMode === key}
                  className={coverMode === key ? 'is-active' : undefined}
                  onClick={() => setCoverMode(key)}
                >
                  {t(`dashboard.coverMode${key[0].toUpperCase()}${key.slice(1)}`)}
                </button>
              ))}
            </div>

            {coverMode === 'gradient' && (
              <div className="qs-wizard-swatches">
                {COVER_PRESET_IDS.map((id) => (
                  <button
                    key={id}
                    type="button"
                    aria-label={id}
                    aria-pressed={form.cover === presetCover(id)}
                    className={`qs-wizard-swatch${form.cover === presetCover(id) ? ' is-selected' : ''}`}
                    style={{ background: presetCover(id) }}
                    onClick={() => patch({ cover: presetCover(id) })}
                  />
                ))}
              </div>
            )}

            {coverMode === 'emoji' && (
              <div className="qs-wizard-emoji" aria-label={t('dashboard.emojiPickerLabel')}>
                <div className="qs-wizard-emoji__grid">
                  {NOVEL_EMOJIS.map((emoji) => (
                    <button
                      key={emoji}
                      type="button"
                      aria-pressed={form.emoji === emoji}
                      className={form.emoji === emoji ? 'is-selected' : undefined}
                      onClick={() => patch({ emoji: toggleEmoji(form.emoji, emoji) })}
                    >
                      {emoji}
                    </button>
                  ))}
                </div>
                {form.emoji && (
                  <Button variant="ghost" size="sm" onClick={() => patch({ emoji: '' })}>
                    {t('dashboard.removeEmoji')}
                  </Button>
                )}
              </div>
            )}

            {coverMode === 'upload' && (
              <>
                <button type="button" className="qs-wizard-upload" onClick={() => fileRef.current?.click()} aria-label={t('dashboard.uploadCoverImage')}>
                  {imageCover ? <CoverArt className="qs-wizard-upload__image" cover={form.cover} /> : <span>{t('dashboard.chooseImage')}</span>}
                </button>
                <input ref={fileRef} type="file" accept="image/*" hidden onChange={(event) => void onFile(event)} data-testid="cover-file" />
              </>
            )}

            <div className="qs-wizard-label">{t('dashboard.genre')}</div>
            <div className="qs-wizard-genres">
              {labels.map((label) => (
                <button
                  key={label}
                  type="button"
                  aria-pressed={form.genre === label}
                  className={`qs-chip${form.genre === label ? ' is-active' : ''}`}
                  onClick={() => patch(label === other ? { genre: label } : { genre: label, customGenre: '' })}
                >
                  {label}
                </button>
              ))}
            </div>
            {form.genre === other && (
              <input
                className="qs-input"
                placeholder={t('dashboard.customGenrePlaceholder')}
                value={form.customGenre}
                onChange={(event) => patch({ customGenre: event.target.value })}
              />
            )}
          </div>
        )}

        {step === 1 && (
          <div className="qs-wizard-step">
            <label className="qs-wizard-label" htmlFor="qs-novel-title">{t('dashboard.titlePlaceholder')}</label>
            <input
              id="qs-novel-title"
              ref={titleRef}
              className="qs-input"
              placeholder={t('dashboard.titlePlaceholder')}
              value={form.title}
              onChange={(event) => patch({ title: event.target.value })}
              onKeyDown={(event) => { if (event.key === 'Enter' && !titleBlank) setStep(2); }}
            />
            <div className="qs-wizard-label">{t('dashboard.structureTemplate')}</div>
            <div className="qs-wizard-template">
              <button
                type="button"
                className="qs-wizard-template__button"
                aria-haspopup="listbox"
                aria-expanded={templateMenuOpen}
                onClick={() => setTemplateMenuOpen((value) => !value)}
              >
                {form.template?.name ?? t('dashboard.templateBlank')}
              </button>
              {templateMenuOpen && (
                <div className="qs-wizard-template__list" role="listbox">
                  {[null, ...PROJECT_TEMPLATES].map((template) => (
                    <button
                      key={template?.id ?? 'blank'}
                      type="button"
                      role="option"
                      aria-selected={(form.template?.id ?? null) === (template?.id ?? null)}
                      data-template={template?.id ?? 'blank'}
                      onClick={() => {
                        patch({ template });
                        setTemplateMenuOpen(false);
                      }}
                    >
                      <strong>{template?.name ?? t('dashboard.templateBlank')}</strong>
                      <small>{template?.description ?? t('dashboard.templateBlankHint')}</small>
                    </button>
                  ))}
                </div>
              )}
            </div>
          </div>
        )}

        {step === 2 && (
          <div className="qs-wizard-step">
            <div className="qs-wizard-goal">
              <span className="qs-wizard-goal__figure">{format(form.targetWords)}</span> {t('dashboard.words')}
            </div>
            <input
              type="range"
              min={TARGET_WORDS_MIN}
              max={TARGET_WORDS_MAX}
              step={TARGET_WORDS_STEP}
              value={form.targetWords}
              aria-label={t('dashboard.targetWords')}
              onChange={(event) => patch({ targetWords: Number(event.target.value) })}
            />
            <div className="qs-wizard-preview">
              <CoverArt className="qs-wizard-preview__cover" cover={form.cover} emoji={form.emoji} />
              <div>
                <div className="qs-wizard-preview__title">{form.title.trim() || t('dashboard.untitledNovel')}</div>
                <div className="qs-wizard-preview__meta">
                  {storedGenre(form.genre, form.customGenre, t)} · {form.template?.name ?? t('dashboard.templateBlank')}
                </div>
              </div>
            </div>
          </div>
        )}
      </Modal.Body>
      <Modal.Footer>
        {step === 0 ? (
          <Button variant="ghost" onClick={onClose}>{t('common.cancel')}</Button>
        ) : (
          <Button variant="ghost" onClick={() => setStep(step - 1)} disabled={submitting}>{t('common.back')}</Button>
        )}
        <Button
          variant="primary"
          onClick={onPrimary}
          disabled={(step >= 1 && titleBlank) || submitting}
          aria-busy={submitting || undefined}
          data-testid="novel-form-primary"
        >
          {primaryLabel}
        </Button>
      </Modal.Footer>
    </Modal>
  );
}
