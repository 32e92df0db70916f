// The panel's two tabs, the same in the editor's rail and in a window of its own.
import { useI18n } from '../../../i18n';
import { Tabs } from '../../../ui/kit';
import type { AiTab } from './panelStore';

export function AiTabs({ value, onChange }: { value: AiTab; onChange: (tab: AiTab) => void }) {
  const { t } = useI18n();
  return (
    <Tabs
      items={[
        { key: 'actions', label: t('editor.aiTabActions') },
        { key: 'chat', label: t('editor.aiTabChat') },
      ]}
      value={value}
      onChange={(key) => onChange(key as AiTab)}
    />
  );
}
