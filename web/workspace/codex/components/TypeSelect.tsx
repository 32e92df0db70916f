import type { LocalCodexCustomType } from '../../../data/functions';
import { useI18n } from '../../../i18n';
import { Select } from '../../../ui/kit/Select';
import { typeOptions } from '../model/codexTypes';

export function TypeSelect({ value, customTypes, onChange, label }: { value: string; customTypes: readonly LocalCodexCustomType[]; onChange: (type: string) => void; label?: string }) {
  const { t } = useI18n();
  return <Select className="codex-type-select" label={label ?? t('codex.typeLabel')} value={value} options={typeOptions(customTypes, t, value)} onChange={onChange} />;
}
