import { useMemo, useRef, useState } from 'react';
import type { LocalScene } from '@/data/functions/types';
import { useI18n, type TranslateFn } from '@/i18n';
import { Dropdown } from '@/ui/kit/Dropdown';
import { Select, type SelectOption } from '@/ui/kit/Select';
import {
  ANY_VALUE,
  customFields,
  distinctPovs,
  editCustomFilter,
  FILTER_ACT_VALUES,
  FILTER_KINDS,
  newFilter,
  type CodexNames,
  type SceneFilter,
} from '../model/filters';
import { STATUSES } from '../model/statuses';

interface FilterBarProps {
  filters: readonly SceneFilter[];
  onChange(next: SceneFilter[]): void;
  scenes: readonly LocalScene[];
  codexNames: CodexNames;
}

/** The built-in names are stored in English; the writer reads them in the interface language. */
function shownLabel(filter: SceneFilter, t: TranslateFn): string {
  if (filter.isCustom) return filter.label || t('planning.filterCustom');
  const kind = FILTER_KINDS.find((k) => k.label === filter.label);
  return kind ? t(kind.labelKey) : filter.label;
}

function chipOptions(filter: SceneFilter, scenes: readonly LocalScene[], codexNames: CodexNames, t: TranslateFn): SelectOption[] {
  const all = { value: ANY_VALUE, label: t('planning.filterAll') };
  if (filter.metaType === 'status') return [all, ...STATUSES.map((s) => ({ value: s.status, label: t(s.labelKey) }))];
  if (filter.metaType === 'act') return [all, ...FILTER_ACT_VALUES.map((n) => ({ value: n, label: t('planning.act', { n }) }))];
  if (filter.metaType === 'pov') return [all, ...distinctPovs(scenes).map((pov) => ({ value: pov, label: pov }))];
  if (filter.codexType) return [all, ...[...new Set(codexNames[filter.codexType])].map((name) => ({ value: name, label: name }))];
  return [all];
}

export function FilterBar({ filters, onChange, scenes, codexNames }: FilterBarProps) {
  const { t } = useI18n();
  const [menuOpen, setMenuOpen] = useState(false);
  const addRef = useRef<HTMLButtonElement | null>(null);
  const replace = (next: SceneFilter) => onChange(filters.map((f) => (f.id === next.id ? next : f)));
  const remove = (id: string) => onChange(filters.filter((f) => f.id !== id));
  const options = useMemo(
    () => new Map(filters.map((f) => [f.id, chipOptions(f, scenes, codexNames, t)])),
    [filters, scenes, codexNames, t],
  );

  return (
    <div className="plan-filters">
      {filters.map((filter) => (
        <div key={filter.id} className={`plan-filter${filter.value !== ANY_VALUE && filter.value !== '' ? ' is-active' : ''}`}>
          <span className="plan-filter__label">{shownLabel(filter, t)}</span>
          {filter.isCustom ? (
            <>
              <input
                className="plan-filter__input"
                placeholder={t('planning.filterLabelPlaceholder')}
                aria-label={t('planning.filterLabelPlaceholder')}
                value={customFields(filter).label}
                onChange={(event) => replace(editCustomFilter(filter, event.target.value, customFields(filter).value))}
              />
              <input
                className="plan-filter__input"
                placeholder={t('planning.filterValuePlaceholder')}
                aria-label={t('planning.filterValuePlaceholder')}
                value={customFields(filter).value}
                onChange={(event) => replace(editCustomFilter(filter, customFields(filter).label, event.target.value))}
              />
            </>
          ) : (
            <Select
              className="plan-filter__select"
              label={shownLabel(filter, t)}
              value={filter.value || ANY_VALUE}
              options={options.get(filter.id) ?? []}
              onChange={(value) => replace({ ...filter, value })}
            />
          )}
          <button type="button" className="plan-filter__remove" aria-label={t('common.remove')} title={t('common.remove')} onClick={() => remove(filter.id)}>
            ×
          </button>
        </div>
      ))}
      <button ref={addRef} type="button" className="plan-filters__add" aria-haspopup="menu" aria-expanded={menuOpen} onClick={() => setMenuOpen((o) => !o)}>
        {t('planning.addFilter')}
      </button>
      <Dropdown open={menuOpen} onOpenChange={setMenuOpen} anchorRef={addRef}>
        {FILTER_KINDS.map((kind) => (
          <button key={kind.key} type="button" role="menuitem" className="plan-menu__item" onClick={() => onChange([...filters, newFilter(kind.key)])}>
            {t(kind.labelKey)}
          </button>
        ))}
      </Dropdown>
    </div>
  );
}
