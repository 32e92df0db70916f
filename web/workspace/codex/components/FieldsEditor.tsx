// The entry's free key/value fields.
import { useEffect, useRef, useState } from 'react';
import type { LocalCodexEntry } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { nextFieldKey, renameFieldKey, withFieldValue, withoutField } from '../model/fieldKeys';
import type { EntryEditing } from './entryEditing';

function KeyInput({ entry, edit, name, autoSelect }: { entry: LocalCodexEntry; edit: EntryEditing; name: string; autoSelect: boolean }) {
  const { t } = useI18n();
  const [draft, setDraft] = useState(name);
  const ref = useRef<HTMLInputElement>(null);
  useEffect(() => setDraft(name), [name]);
  useEffect(() => {
    if (!autoSelect) return;
    ref.current?.focus();
    ref.current?.select();
  }, [autoSelect]);
  const store = () => {
    const renamed = renameFieldKey(entry.fields, name, draft);
    if (renamed) edit.set(entry.id, { fields: renamed });
    else setDraft(name);
  };
  return (
    <input
      ref={ref}
      type="text"
      className="codex-input codex-field-key"
      aria-label={t('codex.fieldKeyPlaceholder')}
      placeholder={t('codex.fieldKeyPlaceholder')}
      value={draft}
      onChange={(event) => setDraft(event.target.value)}
      onBlur={store}
      onKeyDown={(event) => {
        if (event.key === 'Enter') event.currentTarget.blur();
      }}
    />
  );
}

export function FieldsEditor({ entry, edit }: { entry: LocalCodexEntry; edit: EntryEditing }) {
  const { t } = useI18n();
  const [added, setAdded] = useState<string | null>(null);
  const fields = entry.fields ?? {};
  return (
    <div className="codex-fields">
      {Object.entries(fields).map(([key, value]) => (
        <div key={key} className="codex-field-row">
          <KeyInput entry={entry} edit={edit} name={key} autoSelect={key === added} />
          <input
            type="text"
            className="codex-input codex-field-value"
            aria-label={`${key}: ${t('codex.fieldValuePlaceholder')}`}
            placeholder={t('codex.fieldValuePlaceholder')}
            value={value}
            onChange={(event) => edit.typed(entry.id, { fields: withFieldValue(fields, key, event.target.value) })}
            onBlur={() => edit.left(entry.id)}
          />
          <button type="button" className="codex-icon-btn" aria-label={t('common.remove')} title={t('common.remove')} onClick={() => edit.set(entry.id, { fields: withoutField(fields, key) })}>
            ×
          </button>
        </div>
      ))}
      <button
        type="button"
        className="codex-link-btn"
        onClick={() => {
          const key = nextFieldKey(fields, t('codex.fieldsLabel'));
          edit.shown(entry.id, { fields: { ...fields, [key]: '' } });
          setAdded(key);
        }}
      >
        {t('codex.addField')}
      </button>
    </div>
  );
}
