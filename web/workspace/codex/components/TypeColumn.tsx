// The type filters with their counts, and the project's own types.
import { memo, useState } from 'react';
import type { LocalCodexCustomType } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { ALL_DOT_CLASS, ALL_TYPES, BUILT_IN_TYPES, checkCustomTypeLabel, CUSTOM_DOT_CLASS, CUSTOM_TYPE_MAX_LENGTH } from '../model/codexTypes';

const CHECK_ERROR_KEYS = { tooLong: 'codex.customTypeMaxLength', duplicate: 'codex.customTypeDuplicate' } as const;

function FilterButton({ id, label, dot, count, active, onChoose }: { id: string; label: string; dot: string; count: number; active: boolean; onChoose: (id: string) => void }) {
  return (
    <button type="button" className={`codex-filter${active ? ' is-active' : ''}`} aria-pressed={active} onClick={() => onChoose(id)}>
      <span className={`codex-filter__dot ${dot}`} aria-hidden="true" />
      <span className="codex-filter__label">{label}</span>
      <span className="codex-filter__count">{count}</span>
    </button>
  );
}

function NewTypeField({ customTypes, onAdd, onDone }: { customTypes: readonly LocalCodexCustomType[]; onAdd: (label: string) => void; onDone: () => void }) {
  const { t } = useI18n();
  const [text, setText] = useState('');
  const [error, setError] = useState<string | null>(null);
  const add = () => {
    const checked = checkCustomTypeLabel(text, customTypes);
    if (checked.ok) {
      onAdd(checked.label);
      onDone();
    } else if (checked.error !== 'blank') setError(t(CHECK_ERROR_KEYS[checked.error]));
  };
  return (
    <div className="codex-new-type">
      <input
        className="codex-input"
        autoFocus
        aria-label={t('codex.typeNamePlaceholder')}
        placeholder={t('codex.typeNamePlaceholder')}
        maxLength={CUSTOM_TYPE_MAX_LENGTH + 1}
        value={text}
        onChange={(event) => {
          setText(event.target.value);
          setError(null);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter') add();
          if (event.key === 'Escape') {
            event.stopPropagation();
            onDone();
          }
        }}
      />
      {error && (
        <p className="codex-field-error" role="alert">
          {error}
        </p>
      )}
      <div className="codex-new-type__actions">
        <button type="button" className="qs-btn qs-btn--primary qs-btn--xs" onClick={add}>
          {t('common.add')}
        </button>
        <button type="button" className="qs-btn qs-btn--ghost qs-btn--xs" onClick={onDone}>
          {t('common.cancel')}
        </button>
      </div>
    </div>
  );
}

export const TypeColumn = memo(function TypeColumn({ filter, counts, customTypes, onFilter, onAddType, onDeleteType }: {
  filter: string;
  counts: ReadonlyMap<string, number>;
  customTypes: readonly LocalCodexCustomType[];
  onFilter: (id: string) => void;
  onAddType: (label: string) => void;
  onDeleteType: (type: LocalCodexCustomType) => void;
}) {
  const { t } = useI18n();
  const [adding, setAdding] = useState(false);
  const [confirming, setConfirming] = useState<string | null>(null);
  return (
    <nav className="codex-types" aria-label={t('codex.typeLabel')}>
      <div className="codex-types__title">{t('codex.typeLabel')}</div>
      <FilterButton id={ALL_TYPES} label={t('codex.allEntries')} dot={ALL_DOT_CLASS} count={counts.get(ALL_TYPES) ?? 0} active={filter === ALL_TYPES} onChoose={onFilter} />
      {BUILT_IN_TYPES.map((type) => (
        <FilterButton key={type.id} id={type.id} label={t(type.filterKey)} dot={type.dotClass} count={counts.get(type.id) ?? 0} active={filter === type.id} onChoose={onFilter} />
      ))}
      {customTypes.map((type) => (
        <div key={type.id} className="codex-custom-type">
          <FilterButton id={type.label} label={type.label} dot={CUSTOM_DOT_CLASS} count={counts.get(type.label) ?? 0} active={filter === type.label} onChoose={onFilter} />
          {confirming === type.id ? (
            <span className="codex-custom-type__confirm">
              <button
                type="button"
                className="qs-btn qs-btn--danger qs-btn--xs"
                title={t('codex.deleteTypeConfirm')}
                onClick={() => {
                  setConfirming(null);
                  onDeleteType(type);
                }}
              >
                {t('common.yes')}
              </button>
              <button type="button" className="qs-btn qs-btn--ghost qs-btn--xs" onClick={() => setConfirming(null)}>
                {t('common.cancel')}
              </button>
            </span>
          ) : (
            <button type="button" className="codex-icon-btn" aria-label={t('codex.deleteType', { name: type.label })} title={t('codex.deleteType', { name: type.label })} onClick={() => setConfirming(type.id)}>
              ×
            </button>
          )}
        </div>
      ))}
      {adding ? (
        <NewTypeField customTypes={customTypes} onAdd={onAddType} onDone={() => setAdding(false)} />
      ) : (
        <button type="button" className="codex-link-btn" onClick={() => setAdding(true)}>
          {t('codex.addCustomType')}
        </button>
      )}
    </nav>
  );
});
