// Font files the writer adds on this device, for a theme's serif, sans or mono role.
import { useRef, useState } from 'react';
import { useI18n } from '../../../i18n';
import { useAppStore } from '../../../shell/store';
import { applyLocalFonts, importLocalFont, LOCAL_FONT_NOTICES, listLocalFonts, removeLocalFont } from '../../../shell/theme/localFonts';
import type { FontRole } from '../../../shell/theme/types';
import { Button, Select } from '../../../ui/kit';

const ROLES: readonly { value: FontRole; labelKey: string }[] = [
  { value: 'serif', labelKey: 'settings.themesFontRoleSerif' },
  { value: 'sans', labelKey: 'settings.themesFontRoleSans' },
  { value: 'mono', labelKey: 'settings.themesFontRoleMono' },
];

export function DeviceFonts() {
  const { t } = useI18n();
  const [fonts, setFonts] = useState(listLocalFonts);
  const [role, setRole] = useState<FontRole>('sans');
  const picker = useRef<HTMLInputElement | null>(null);

  const refresh = () => {
    const list = listLocalFonts();
    setFonts(list);
    applyLocalFonts(list);
  };

  const add = async (file: File | undefined) => {
    if (!file) return;
    const result = await importLocalFont(file, role);
    const { pushToast } = useAppStore.getState().ui;
    if (result.ok) pushToast({ tone: 'success', title: t(LOCAL_FONT_NOTICES.added, { family: result.font.family }) });
    else pushToast({ tone: 'error', title: t(LOCAL_FONT_NOTICES[result.reason]) });
    refresh();
  };

  return (
    <div className="settings-fonts">
      <h4>{t('settings.themesFontsTitle')}</h4>
      <p className="muted">{t('settings.themesFontsHint')}</p>
      <div className="settings-inline">
        <Select label={t('settings.themesFontRole')} value={role} options={ROLES.map((r) => ({ value: r.value, label: t(r.labelKey) }))} onChange={(v) => setRole(v as FontRole)} />
        <Button size="sm" variant="secondary" onClick={() => picker.current?.click()}>
          {t('settings.themesFontAdd')}
        </Button>
        <input
          ref={picker}
          type="file"
          hidden
          accept=".woff2,.woff,.ttf,.otf"
          aria-label={t('settings.themesFontAdd')}
          onChange={(e) => {
            void add(e.target.files?.[0]);
            e.target.value = '';
          }}
        />
      </div>
      {fonts.length === 0 ? (
        <p className="muted">{t('settings.themesFontsEmpty')}</p>
      ) : (
        <ul className="settings-fonts__list">
          {fonts.map((font) => (
            <li key={font.id}>
              <span style={{ fontFamily: `"${font.family.replace(/["\\]/g, '')}"` }}>{font.family}</span>
              <span className="muted">{t(ROLES.find((r) => r.value === font.role)?.labelKey ?? 'settings.themesFontRoleSans')}</span>
              <Button
                size="xs"
                variant="ghost"
                onClick={() => {
                  removeLocalFont(font.id);
                  refresh();
                }}
              >
                {t('settings.themesFontRemove')}
              </Button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
