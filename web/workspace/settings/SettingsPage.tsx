// The Settings page: a side list of six groups (a select on phone-sized
// screens) and the open group's sections.
import { useState } from 'react';
import './settings.css';
import { useI18n } from '../../i18n';
import { useViewport } from '../../shell/frame/useViewport';
import { Select } from '../../ui/kit';
import { GROUP_IDS, GROUP_LABEL_KEYS, GROUP_SECTIONS, type GroupId, type Section, type SectionContext } from './groups';
import { PageSettingsProvider } from './pageSettings';
import { useFilledSlots, useSettingsSection, type SettingsSlotId } from './slots';

function SlotSection({ id }: { id: SettingsSlotId }) {
  const Component = useSettingsSection(id);
  return Component ? (
    <div className="settings-slot" data-slot={id}>
      <Component />
    </div>
  ) : null;
}

/** Whether anything will show: a section of the page's own, or a filled slot. */
function useGroupHasContent(sections: readonly Section[]): boolean {
  const filled = useFilledSlots(sections.flatMap((s) => (s.kind === 'slot' ? [s.id] : [])));
  return filled || sections.some((s) => s.kind === 'own');
}

function GroupBody({ group, context }: { group: GroupId; context: SectionContext }) {
  const { t } = useI18n();
  const sections = GROUP_SECTIONS[group].filter((s: Section) => s.kind === 'slot' || !(s.desktopOnly && context.phone));
  const hasContent = useGroupHasContent(sections);
  return (
    <div className="settings-group" data-group={group}>
      {sections.map((section) => {
        if (section.kind === 'slot') return <SlotSection key={section.id} id={section.id} />;
        const Render = section.render;
        return <Render key={section.id} {...context} />;
      })}
      {!hasContent && <p className="muted settings-group__empty">{t('settings.groupEmpty')}</p>}
    </div>
  );
}

export function Settings() {
  const { t } = useI18n();
  const { isPhoneScreen } = useViewport();
  const [group, setGroup] = useState<GroupId>('account');
  const [resetCount, setResetCount] = useState(0);
  const context: SectionContext = { phone: isPhoneScreen, resetCount, onReset: () => setResetCount((n) => n + 1) };
  const options = GROUP_IDS.map((id) => ({ value: id, label: t(GROUP_LABEL_KEYS[id]) }));

  return (
    <PageSettingsProvider>
      <div className="settings-page">
        {isPhoneScreen ? (
          <Select className="settings-nav-select" label={t('settings.title')} value={group} options={options} onChange={(id) => setGroup(id as GroupId)} />
        ) : (
          <nav className="settings-nav" aria-label={t('settings.title')}>
            {GROUP_IDS.map((id) => (
              <button key={id} type="button" className={`settings-item${id === group ? ' active' : ''}`} aria-current={id === group ? 'page' : undefined} onClick={() => setGroup(id)}>
                {t(GROUP_LABEL_KEYS[id])}
              </button>
            ))}
          </nav>
        )}
        <div className="settings-content">
          <GroupBody key={group} group={group} context={context} />
        </div>
      </div>
    </PageSettingsProvider>
  );
}

export default Settings;
