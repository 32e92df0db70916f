// The "More" screen: the pages that have no tab of their own, the writer's
// workspace and the product's policy pages.
import './screens.css';
import { useState } from 'react';
import { openExternalUrl } from '../../shell/phone/externalLink';
import { Card, ScreenHeader, ScrollArea } from '../../shell/phone/blocks';
import type { PhoneScreenProps } from '../../shell/phone/screenProps';
import { useAppStore } from '../../shell/store';
import { Icon } from '../../ui/kit';
import { NotificationsSheet, openAlerts } from './NotificationsSheet';
import { useMobileText } from './useMobileText';

export const PRIVACY_URL = 'https://quillstead.app/privacy';
export const TERMS_URL = 'https://quillstead.app/terms';

/** Asks the settings screen to open one of its sections. */
export function openSettingsSection(section: string): void {
  window.dispatchEvent(new CustomEvent('mobile:open-settings-section', { detail: section }));
}

export default function MoreScreen({ go, toast }: PhoneScreenProps) {
  const m = useMobileText();
  const user = useAppStore((s) => s.auth.user);
  const [alerts, setAlerts] = useState(false);
  const name = user?.displayName || user?.email || m('authorName');
  const pages = [
    { screen: 'planning', icon: 'timeline', title: m('planningTitle'), line: 'Scenes, board & timeline' },
    { screen: 'analytics', icon: 'chart', title: m('anTitle'), line: 'Readability, pace & habits' },
    { screen: 'settings', icon: 'settings', title: m('settingsTitle'), line: 'AI, themes & export' },
  ] as const;
  const openLink = (url: string) => void openExternalUrl(url).then((opened) => { if (!opened) toast(m('linkNotOpened')); });
  const tile = (icon: string, label: string, run: () => void) => (
    <Card key={label} pad={14} onClick={run} style={{ flex: 1, textAlign: 'center' }}>
      <Icon name={icon} size={20} c="var(--qs-gold2)" />
      <div className="qs-mob-hub-tile">{label}</div>
    </Card>
  );
  return (
    <>
      <ScreenHeader title={m('more')} serif={false} big />
      <ScrollArea>
        <div className="qs-mob-list">
          {pages.map((p) => (
            <Card key={p.screen} onClick={() => go(p.screen)} testId={`mobile-more-${p.screen}`}>
              <div className="qs-mob-hub-row">
                <Icon name={p.icon} size={20} c="var(--qs-gold2)" />
                <div style={{ flex: 1 }}>
                  <strong>{p.title}</strong>
                  <div className="qs-mob-muted">{p.line}</div>
                </div>
                <Icon name="chevR" size={16} c="var(--qs-muted)" />
              </div>
            </Card>
          ))}
        </div>
        <div className="qs-mob-sheet-label">{m('workspace')}</div>
        <Card onClick={() => { openSettingsSection('Account'); go('settings'); }}>
          <div className="qs-mob-hub-row">
            <span className="qs-mob-avatar">{name.charAt(0).toUpperCase()}</span>
            <div style={{ flex: 1 }}>
              <strong>{name}</strong>
              <div className="qs-mob-muted">{user?.email ?? m('workspaceLocal')}</div>
            </div>
          </div>
        </Card>
        <div className="qs-mob-hub-tiles">
          {tile('globe', m('syncToggle'), () => { openSettingsSection('Account'); go('settings'); })}
          {tile('download', m('settingsSecExport'), () => { openSettingsSection('Export'); go('settings'); })}
          {tile('bell', m('alerts'), () => openAlerts(setAlerts))}
        </div>
        <div className="qs-mob-hub-links">
          <a href={PRIVACY_URL} onClick={(e) => { e.preventDefault(); openLink(PRIVACY_URL); }}>{m('privacyPolicy')}</a>
          <a href={TERMS_URL} onClick={(e) => { e.preventDefault(); openLink(TERMS_URL); }}>{m('termsOfService')}</a>
        </div>
      </ScrollArea>
      <NotificationsSheet open={alerts} onClose={() => setAlerts(false)} />
    </>
  );
}
