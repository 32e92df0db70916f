// The phone-style shell: one screen at a time under a bottom tab bar, moved
// by the tabs, by swipes and by back, with a one-line toast.
import { useCallback, useEffect, useRef, useState, type ComponentType, type TouchEvent } from 'react';
import '../../ui/styles/phone.css';
import './shell.css';
import { useI18n } from '../../i18n';
import { isDesktop } from '../../platform/native';
import { Icon } from '../../ui/kit';
import { loadAppSettings } from '../settings';
import { useAppStore } from '../store';
import { SCREEN_MODULES } from './screenModules';
import { listenForSettingsRequests } from './settingsRequest';
import type { PhoneScreenProps } from './screenProps';
import { swipeTarget, type Point } from './swipe';
import { hidesBar, isStorePage, moveDirection, PHONE_TABS, tabIndexOf, type ScreenId } from './tabs';
import { useKeyboardOpen } from './useKeyboardOpen';
import { useShellToast } from './useShellToast';

export const EXIT_MS = 320;

const loaded = new Map<ScreenId, ComponentType<PhoneScreenProps>>();
const loading = new Map<ScreenId, Promise<void>>();

function loadScreen(screen: ScreenId): Promise<void> {
  let pending = loading.get(screen);
  if (!pending) {
    pending = SCREEN_MODULES[screen]().then(
      (module) => void loaded.set(screen, module.default),
      (error: unknown) => {
        loading.delete(screen);
        throw error;
      },
    );
    loading.set(screen, pending);
  }
  return pending;
}

/** The other screens' code loads once the first screen is up, so a tab opens at once. */
const PRELOAD_AFTER_MS = 1500;

/** A screen's component once its code is here; loading starts on first ask. */
function useScreenComponent(screen: ScreenId | null): ComponentType<PhoneScreenProps> | null {
  const [, setVersion] = useState(0);
  const [failure, setFailure] = useState<unknown>(null);
  useEffect(() => {
    if (!screen || loaded.has(screen)) return;
    let live = true;
    loadScreen(screen).then(
      () => live && setVersion((n) => n + 1),
      (error: unknown) => live && setFailure(error),
    );
    return () => {
      live = false;
    };
  }, [screen]);
  // A screen whose code cannot load is shown by the shell's error boundary.
  if (failure) throw failure instanceof Error ? failure : new Error(String(failure));
  return screen ? (loaded.get(screen) ?? null) : null;
}

const EASE = '.3s cubic-bezier(.4,0,.2,1)';

interface LayerProps {
  screen: ScreenId;
  role: 'current' | 'previous';
  direction: 1 | -1;
  /** The current screen slides in only when another one is leaving. */
  sliding: boolean;
  keyboard: boolean;
  go: (s: ScreenId) => void;
  toast: (t: string) => void;
}

function layerAnimation(role: LayerProps['role'], direction: 1 | -1, sliding: boolean): string | undefined {
  if (role === 'previous') return `${direction > 0 ? 'qs-slide-out-left' : 'qs-slide-out-right'} ${EASE} forwards`;
  return sliding ? `${direction > 0 ? 'qs-slide-in-right' : 'qs-slide-in-left'} ${EASE}` : undefined;
}

function ScreenLayer({ screen, role, direction, sliding, keyboard, go, toast }: LayerProps) {
  const Screen = useScreenComponent(screen);
  const animated = layerAnimation(role, direction, sliding);
  const keepBarSpace = !hidesBar(screen) && !(role === 'current' && keyboard);
  return (
    <div
      data-testid={role === 'current' ? 'mobile-screen' : undefined}
      data-screen={role === 'current' ? screen : undefined}
      aria-hidden={role === 'previous' ? true : undefined}
      className={`qs-mob-layer${role === 'current' ? ' is-current' : ''}`}
      style={{ bottom: keepBarSpace ? 56 : 0, animation: animated, pointerEvents: role === 'previous' ? 'none' : undefined }}
    >
      {Screen ? <Screen go={go} toast={toast} /> : null}
    </div>
  );
}

export default function MobileApp() {
  const { t } = useI18n();
  const currentPage = useAppStore((s) => s.ui.currentPage);
  const [screen, setScreen] = useState<ScreenId>(currentPage);
  const [previous, setPrevious] = useState<ScreenId | null>(null);
  const [direction, setDirection] = useState<1 | -1>(1);
  const [swipeOn, setSwipeOn] = useState(true);
  const keyboard = useKeyboardOpen();
  const { text, visible, toast } = useShellToast();
  const screenRef = useRef(screen);
  screenRef.current = screen;
  const exitTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const touchStart = useRef<Point | null>(null);

  const go = useCallback((next: ScreenId) => {
    const from = screenRef.current;
    if (next === from) return;
    setDirection(moveDirection(from, next));
    setPrevious(from);
    if (exitTimer.current !== null) clearTimeout(exitTimer.current);
    exitTimer.current = setTimeout(() => setPrevious(null), EXIT_MS);
    screenRef.current = next;
    setScreen(next);
    if (isStorePage(next)) useAppStore.getState().ui.setPage(next);
  }, []);

  // The store's page leads: another part of the program may move it.
  useEffect(() => {
    if (currentPage !== screenRef.current) go(currentPage);
  }, [currentPage, go]);

  useEffect(() => () => {
    if (exitTimer.current !== null) clearTimeout(exitTimer.current);
  }, []);
  useEffect(() => listenForSettingsRequests(), []);
  useEffect(() => {
    const timer = setTimeout(() => (Object.keys(SCREEN_MODULES) as ScreenId[]).forEach((id) => void loadScreen(id).catch(() => {})), PRELOAD_AFTER_MS);
    return () => clearTimeout(timer);
  }, []);

  useEffect(() => {
    let live = true;
    const read = () =>
      loadAppSettings()
        .then((settings) => {
          if (live) setSwipeOn(settings.swipeNavEnabled !== false);
        })
        .catch(() => {});
    read();
    window.addEventListener('settings:a11y-changed', read);
    window.addEventListener('settings:general-changed', read);
    return () => {
      live = false;
      window.removeEventListener('settings:a11y-changed', read);
      window.removeEventListener('settings:general-changed', read);
    };
  }, []);

  // Back returns to the dashboard. Inside the desktop program the frame keeps
  // the history entry that back pops; in a browser the shell keeps its own.
  useEffect(() => {
    if (isDesktop() || screen === 'dashboard') return;
    try {
      window.history.pushState({ quillsteadPhone: true }, '');
    } catch {
      // Without a history entry back simply leaves the page alone.
    }
  }, [screen]);
  useEffect(() => {
    const onBack = (event: Event) => {
      if (screenRef.current === 'dashboard') return;
      event.preventDefault();
      go('dashboard');
    };
    window.addEventListener('popstate', onBack);
    return () => window.removeEventListener('popstate', onBack);
  }, [go]);

  const onTouchStart = (event: TouchEvent) => {
    const touch = event.touches[0];
    touchStart.current = touch ? { x: touch.clientX, y: touch.clientY } : null;
  };
  const onTouchEnd = (event: TouchEvent) => {
    const start = touchStart.current;
    const touch = event.changedTouches[0];
    touchStart.current = null;
    if (!start || !touch) return;
    const target = swipeTarget(screenRef.current, start, { x: touch.clientX, y: touch.clientY }, swipeOn);
    if (target) go(target);
  };

  const activeTab = tabIndexOf(screen);
  const barHidden = hidesBar(screen) || keyboard;

  return (
    <div data-testid="mobile-appshell" className="qs-mob-shell" data-kb-open={keyboard ? '1' : undefined} onTouchStart={onTouchStart} onTouchEnd={onTouchEnd}>
      {previous ? <ScreenLayer key={`prev-${previous}`} screen={previous} role="previous" direction={direction} sliding keyboard={keyboard} go={go} toast={toast} /> : null}
      <ScreenLayer key={screen} screen={screen} role="current" direction={direction} sliding={previous !== null} keyboard={keyboard} go={go} toast={toast} />
      <nav
        role="tablist"
        aria-label={t('mobile.mainNavigation')}
        data-testid="mobile-bottomnav"
        className={`qs-mob-bottomnav${barHidden ? ' is-hidden' : ''}`}
        aria-hidden={barHidden ? true : undefined}
      >
        {PHONE_TABS.map((tab, index) => {
          const active = index === activeTab;
          const label = t(tab.labelKey);
          return (
            <button
              key={tab.screen}
              type="button"
              role="tab"
              aria-selected={active}
              aria-label={label}
              data-testid={`mobile-tab-${tab.screen}`}
              className={`qs-press qs-mob-tab${active ? ' is-active' : ''}`}
              tabIndex={barHidden ? -1 : undefined}
              onClick={() => go(tab.screen)}
            >
              <span className="qs-mob-tab__bar" />
              <Icon name={tab.icon} size={22} c={active ? 'var(--qs-gold2)' : 'var(--qs-muted)'} sw={active ? 1.9 : 1.6} />
              <span className="qs-mob-tab__label">{label}</span>
            </button>
          );
        })}
      </nav>
      <div role="status" aria-live="polite" aria-atomic="true" className={`qs-mob-toast${visible ? ' is-shown' : ''}`}>
        {text ? (
          <>
            <Icon name="check" size={16} c="var(--qs-lime)" />
            <span>{text}</span>
          </>
        ) : null}
      </div>
    </div>
  );
}
