// "New Codex entry": the form with a live preview card.
import { useEffect, useRef, useState } from 'react';
import type { LocalCodexCustomType } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { Modal } from '../../../ui/kit/Modal';
import { DEFAULT_EMOJI } from '../model/avatarEmojis';
import { typeLook } from '../model/codexTypes';
import { parseList } from '../model/list';
import type { NewEntryDraft } from '../data/codexStore';
import { aliasPlaceholder } from './EntryEditor';
import { ChipRow, FieldLabel } from './fields';
import { TypeSelect } from './TypeSelect';

export interface NewEntryForm {
  type: string;
  name: string;
  emoji: string;
  description: string;
  tags: string;
  aliases: string;
}

export const blankForm = (type = 'character'): NewEntryForm => ({ type, name: '', emoji: DEFAULT_EMOJI, description: '', tags: '', aliases: '' });

/** The entry a form makes, or null when its name is blank. */
export function draftOf(form: NewEntryForm): NewEntryDraft | null {
  const name = form.name.trim();
  if (!name) return null;
  return {
    type: form.type,
    name,
    emoji: form.emoji.trim() || DEFAULT_EMOJI,
    description: form.description.trim(),
    tags: parseList(form.tags),
    aliases: parseList(form.aliases),
  };
}

export function NewEntryDialog({ open, initialType, customTypes, onCreate, onClose }: {
  open: boolean;
  initialType: string;
  customTypes: readonly LocalCodexCustomType[];
  onCreate: (draft: NewEntryDraft) => Promise<boolean>;
  onClose: () => void;
}) {
  const { t } = useI18n();
  const [form, setForm] = useState<NewEntryForm>(() => blankForm(initialType));
  const [error, setError] = useState(false);
  const [busy, setBusy] = useState(false);
  const nameRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!open) return;
    setForm(blankForm(initialType));
    setError(false);
    const frame = requestAnimationFrame(() => nameRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open, initialType]);

  const set = (fields: Partial<NewEntryForm>) => setForm((current) => ({ ...current, ...fields }));
  const create = async () => {
    const draft = draftOf(form);
    if (!draft) {
      setError(true);
      return;
    }
    setBusy(true);
    try {
      if (await onCreate(draft)) onClose();
    } finally {
      setBusy(false);
    }
  };
  const look = typeLook(form.type, t);

  return (
    <Modal isOpen={open} onClose={onClose} title={t('codex.modalTitle')} className="codex-new-entry">
      <Modal.Body>
        <form
          className="codex-new-entry__form"
          onSubmit={(event) => {
            event.preventDefault();
            void create();
          }}
        >
          <div className="codex-field">
            <FieldLabel>{t('codex.typeLabel')}</FieldLabel>
            <TypeSelect value={form.type} customTypes={customTypes} onChange={(type) => set({ type })} />
          </div>
          <label className="codex-field">
            <FieldLabel>{t('codex.nameLabel')}</FieldLabel>
            <input
              ref={nameRef}
              className="codex-input"
              placeholder={t('codex.namePlaceholder')}
              value={form.name}
              aria-invalid={error || undefined}
              onChange={(event) => {
                set({ name: event.target.value });
                setError(false);
              }}
            />
            {error && (
              <span className="codex-field-error" role="alert">
                {t('codex.enterName')}
              </span>
            )}
          </label>
          <label className="codex-field">
            <FieldLabel>{t('codex.emojiLabel')}</FieldLabel>
            <input className="codex-input" placeholder={t('codex.emojiPlaceholder')} value={form.emoji} onChange={(event) => set({ emoji: event.target.value })} />
          </label>
          <label className="codex-field">
            <FieldLabel>{t('codex.descriptionLabel')}</FieldLabel>
            <textarea className="codex-input" rows={4} placeholder={t('codex.descriptionPlaceholder')} value={form.description} onChange={(event) => set({ description: event.target.value })} />
          </label>
          <label className="codex-field">
            <FieldLabel>{t('codex.tagsLabel')}</FieldLabel>
            <input className="codex-input" placeholder={t('codex.tagsPlaceholder')} value={form.tags} onChange={(event) => set({ tags: event.target.value })} />
          </label>
          <label className="codex-field">
            <FieldLabel>{t('codex.aliasesLabel')}</FieldLabel>
            <input className="codex-input" placeholder={aliasPlaceholder(form.type, t)} value={form.aliases} onChange={(event) => set({ aliases: event.target.value })} />
          </label>
          <div className={`codex-card codex-card--preview ${look.colorClass}`} aria-hidden="true">
            <div className="codex-card__cover">
              <span className="codex-card__badge">{look.badge}</span>
              <span className="codex-avatar codex-avatar--emoji codex-card__avatar">{form.emoji.trim() || DEFAULT_EMOJI}</span>
            </div>
            <div className="codex-card__body">
              <div className="codex-card__name">{form.name.trim() || '—'}</div>
              <p className="codex-card__description">{form.description.trim() || '—'}</p>
              <ChipRow items={parseList(form.tags)} />
            </div>
          </div>
          <button type="submit" hidden />
        </form>
      </Modal.Body>
      <Modal.Footer>
        <button type="button" className="qs-btn qs-btn--ghost qs-btn--md" onClick={onClose}>
          {t('common.cancel')}
        </button>
        <button type="button" className="qs-btn qs-btn--primary qs-btn--md" disabled={busy} onClick={() => void create()}>
          {t('common.create')}
        </button>
      </Modal.Footer>
    </Modal>
  );
}
