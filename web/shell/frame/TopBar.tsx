// The desktop top bar: brand and project, page tabs, save status and the
// settings tab. Below 960 px, and wherever the tabs do not fit, they fold
// into a "More" menu, so every window size keeps a way to reach the pages
// with the pointer (until the phone shell lands, phone-sized windows show
// this bar in that form too).
import { memo, useRef, useState } from 'react';
import { BarChart3, BookOpen, GripVertical, LayoutDashboard, MessageSquare, MoreHorizontal, Network, PenLine, Settings, Table2 } from 'lucide-react';
import type { LucideIcon } from 'lucide-react';
import { useI18n } from '../../i18n';
import { useDismissOnOutside } from '../../ui/kit';
import { canSeePage, useAppStore } from '../store';
import { SaveStatus } from './kit';
import { openPage } from './useFrameEffects';
import { isDetachable, needsProject, PAGE_IDS, type PageId } from './pages';
import { SyncChip } from './SyncChip';
import { useNavFold } from './useNavFold';
import { WindowsMenu } from '../windows/WindowsMenu';
import { useTabDetachDrag } from '../windows/useTabDetachDrag';
import { canDetach } from '../../platform/windowBridge';

export const PAGE_ICONS: Readonly<Record<PageId, LucideIcon>> = {
  dashboard: LayoutDashboard,
  editor: PenLine,
  codex: BookOpen,
  planning: Table2,
  canvas: Network,
  analytics: BarChart3,
  comments: MessageSquare,
  settings: Settings,
};

const WIDE_MIN_PX = 960;

interface TabModel {
  page: PageId;
  shortcut: string;
  disabledNoProject: boolean;
  detached: boolean;
}

function useTabs(): TabModel[] {
  const grant = useAppStore((s) => s.collab.myAccess);
  const hasProject = useAppStore((s) => Boolean(s.projects.activeProjectId));
  const detachedPages = useAppStore((s) => s.ui.detachedPages);
  return PAGE_IDS.slice(0, 7)
    .filter((page) => canSeePage(grant, page))
    .map((page) => ({
      page,
      shortcut: `Alt+${PAGE_IDS.indexOf(page) + 1}`,
      disabledNoProject: needsProject(page) && !hasProject,
      detached: isDetachable(page) && Boolean(detachedPages[page]),
    }));
}

type TabDrag = ReturnType<typeof useTabDetachDrag>;

function NavTab({ tab, active, drag }: { tab: TabModel; active: boolean; drag: TabDrag }) {
  const { t } = useI18n();
  const Icon = PAGE_ICONS[tab.page];
  const label = t(`topbar.${tab.page}`);
  const page = tab.page;
  const draggable = isDetachable(page) && !tab.detached && !tab.disabledNoProject && canDetach();
  const title = tab.disabledNoProject ? t('topbar.openProjectFirst') : draggable ? `${tab.shortcut} — ${t('topbar.dragToDetach')}` : tab.shortcut;
  const classes = ['nav-tab', active && 'is-active', tab.disabledNoProject && 'nav-tab--no-project', tab.detached && 'nav-tab--detached'].filter(Boolean).join(' ');
  return (
    <button
      type="button"
      className={classes}
      data-page={page}
      title={title}
      disabled={tab.disabledNoProject}
      aria-disabled={tab.detached || tab.disabledNoProject || undefined}
      aria-current={active ? 'page' : undefined}
      onPointerDown={draggable && isDetachable(page) ? (event) => drag.onPointerDown(page, label, event) : undefined}
      onClick={() => {
        if (drag.clickSuppressed()) return;
        if (!tab.detached && !tab.disabledNoProject) openPage(page);
      }}
    >
      <Icon size={16} aria-hidden="true" />
      <span className="nav-tab__label">{label}</span>
      {draggable && <GripVertical size={12} className="nav-tab__grip" aria-hidden="true" />}
      {tab.disabledNoProject && <span className="nav-tab__badge">{t('topbar.noProject')}</span>}
    </button>
  );
}

function SettingsTab({ active }: { active: boolean }) {
  const { t } = useI18n();
  const update = useAppStore((s) => s.ui.updateAvailable);
  const text = update ? t('settings.aboutUpdateAvailable') : t('topbar.settings');
  return (
    <button
      type="button"
      className={`nav-tab nav-tab--settings${active ? ' is-active' : ''}${update ? ' nav-tab--update-available' : ''}`}
      data-page="settings"
      title={update ? `${text} — v${update.version}` : 'Alt+8'}
      aria-current={active ? 'page' : undefined}
      onClick={() => openPage('settings')}
    >
      <Settings size={16} aria-hidden="true" />
      <span className="nav-tab__label">{text}</span>
    </button>
  );
}

function MoreMenu({ tabs, current }: { tabs: TabModel[]; current: PageId }) {
  const { t } = useI18n();
  const [open, setOpen] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  useDismissOnOutside(open, ref, setOpen);
  return (
    <div className="topbar-more" ref={ref}>
      <button type="button" className="nav-tab topbar-more__trigger" aria-haspopup="menu" aria-expanded={open} onClick={() => setOpen((o) => !o)}>
        <MoreHorizontal size={16} aria-hidden="true" />
        <span className="nav-tab__label">{t('topbar.more')}</span>
      </button>
      {open && (
        <div className="topbar-more__menu" role="menu">
          {[...tabs, { page: 'settings' as PageId, shortcut: 'Alt+8', disabledNoProject: false, detached: false }].map((tab) => (
            <button
              key={tab.page}
              type="button"
              role="menuitem"
              className={`topbar-more__item${tab.page === current ? ' is-active' : ''}`}
              data-page={tab.page}
              disabled={tab.disabledNoProject || tab.detached}
              onClick={() => {
                setOpen(false);
                openPage(tab.page);
              }}
            >
              {t(`topbar.${tab.page}`)}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}

// Memoised: the frame renders again at every start-up step, the bar only when its own state changes.
export const TopBar = memo(function TopBar({ width }: { width: number }) {
  const { locale, t } = useI18n();
  const current = useAppStore((s) => s.ui.currentPage) as PageId;
  const project = useAppStore((s) => s.projects.projects.find((p) => p.id === s.projects.activeProjectId) ?? null);
  const tabs = useTabs();
  const wide = width >= WIDE_MIN_PX;
  const barRef = useRef<HTMLElement>(null);
  const navRef = useRef<HTMLElement>(null);
  const signature = `${locale}|${tabs.map((tab) => `${tab.page}:${tab.disabledNoProject}:${tab.detached}`).join(',')}`;
  const fold = useNavFold(barRef, navRef, wide, signature, current);
  const drag = useTabDetachDrag();
  return (
    <header className="topbar" ref={barRef}>
      {/* The sync chip sits with the brand: the bar's grid has three places, and a fourth child would wrap. */}
      <div className="topbar-brand">
        <img src="/brand/logo-wordmark.svg" height={28} alt={t('topbar.brand')} />
        {project && (
          <span className="topbar-project-chip" title={project.title}>
            {project.title}
          </span>
        )}
        {wide && <SyncChip />}
      </div>
      <nav ref={navRef} className={`topnav${fold === 'menu' ? ' topnav--compact' : ''}`} data-fold={fold} aria-label="Main navigation">
        {fold === 'menu' ? (
          <MoreMenu tabs={tabs} current={current} />
        ) : (
          tabs.map((tab) => <NavTab key={tab.page} tab={tab} active={tab.page === current} drag={drag} />)
        )}
      </nav>
      <div className="topbar-end">
        <SaveStatus />
        {wide && <WindowsMenu />}
        {wide && <SettingsTab active={current === 'settings'} />}
      </div>
      {drag.overlay}
    </header>
  );
});
