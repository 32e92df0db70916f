// The editor's first-run tour: three tips, shown once (until the writer
// finishes or dismisses them) on wide screens while a scene is open and the
// editor is the page in front (the editor stays mounted behind other pages,
// and its tips must not float over them).
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { useI18n } from '../../../i18n';
import { detectTouch } from '../../../shell/frame/viewport';
import { loadAppSettings } from '../../../shell/settings';
import { useAppStore } from '../../../shell/store';
import { COACH_DEFAULT_SIZE, placeCoachMark, type CoachPlacement } from './coachMarkPlacement';

export const EDITOR_TOUR_KEY = 'quillstead:tour:editor';
export const TOUR_MIN_WIDTH = 960;

export function editorTourDone(): boolean {
  try {
    return localStorage.getItem(EDITOR_TOUR_KEY) !== null;
  } catch {
    return true;
  }
}

function markTourDone(): void {
  try {
    localStorage.setItem(EDITOR_TOUR_KEY, 'done');
  } catch {
    // Shown again next time: harmless.
  }
}

export interface EditorTourProps {
  sceneOpen: boolean;
  viewportWidth: number;
  /** The AI panel button the first tip points at; without it that tip is skipped. */
  aiButtonRef: RefObject<HTMLElement | null>;
  rightPanelOpen: boolean;
  /** Overrides the `tourEnabled` app setting (tests). */
  tourEnabled?: boolean;
  /** Whether the device is used by touch (tests); by default what the window reports. */
  touch?: boolean;
}

interface TipProps {
  anchorRef?: RefObject<HTMLElement | null>;
  placement?: CoachPlacement;
  fixedClass?: string;
  dismissLabel: string;
  onDismiss: () => void;
  children: ReactNode;
}

function CoachMark({ anchorRef, placement = 'below', fixedClass, dismissLabel, onDismiss, children }: TipProps) {
  const tipRef = useRef<HTMLDivElement>(null);
  const [spot, setSpot] = useState<{ top: number; left: number } | null>(null);

  useLayoutEffect(() => {
    if (!anchorRef) return;
    const place = () => {
      const anchor = anchorRef.current;
      if (!anchor) return;
      const rect = anchor.getBoundingClientRect();
      // Not laid out yet (a page still hidden): wait for the next layout change.
      if (rect.width === 0 && rect.height === 0) return;
      const tip = tipRef.current;
      const size = tip && tip.offsetWidth > 0 ? { width: tip.offsetWidth, height: tip.offsetHeight } : COACH_DEFAULT_SIZE;
      setSpot(placeCoachMark(rect, size, placement, { width: window.innerWidth, height: window.innerHeight }));
    };
    place();
    const frame = requestAnimationFrame(place);
    window.addEventListener('resize', place);
    window.addEventListener('scroll', place, true);
    window.addEventListener('orientationchange', place);
    // The anchor moves with the page layout too (panels opening, the page being shown).
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(place);
    if (anchorRef.current) observer?.observe(anchorRef.current);
    observer?.observe(document.body);
    return () => {
      observer?.disconnect();
      cancelAnimationFrame(frame);
      window.removeEventListener('resize', place);
      window.removeEventListener('scroll', place, true);
      window.removeEventListener('orientationchange', place);
    };
  }, [anchorRef, placement]);

  const style = anchorRef ? (spot ? { top: spot.top, left: spot.left } : { visibility: 'hidden' as const }) : undefined;
  // In the body, above the page's own stacking (the top bar, the panels).
  return createPortal(
    <div ref={tipRef} role="tooltip" className={`coach-mark${fixedClass ? ` ${fixedClass}` : ''}`} style={style}>
      <div className="coach-mark-body">{children}</div>
      <button type="button" className="coach-mark-dismiss" aria-label={dismissLabel} title={dismissLabel} onClick={onDismiss}>
        ×
      </button>
    </div>,
    document.body,
  );
}

export function EditorTour({ sceneOpen, viewportWidth, aiButtonRef, rightPanelOpen, tourEnabled, touch }: EditorTourProps) {
  const { t } = useI18n();
  const inFront = useAppStore((s) => s.ui.currentPage === 'editor');
  const [touchDevice] = useState(() => touch ?? detectTouch());
  const [setting, setSetting] = useState<boolean | null>(tourEnabled ?? null);
  const [step, setStep] = useState<number | null>(() => (editorTourDone() ? null : 0));

  useEffect(() => {
    if (tourEnabled !== undefined) {
      setSetting(tourEnabled);
      return;
    }
    let live = true;
    loadAppSettings()
      .then((settings) => live && setSetting(settings.tourEnabled !== false))
      .catch(() => live && setSetting(false));
    return () => {
      live = false;
    };
  }, [tourEnabled]);

  const end = useCallback(() => {
    markTourDone();
    setStep(null);
  }, []);

  const shown = step !== null && setting === true && sceneOpen && inFront && viewportWidth >= TOUR_MIN_WIDTH;

  // The first tip is done once the AI panel is open (or there is none to open).
  useEffect(() => {
    if (shown && step === 0 && (rightPanelOpen || !aiButtonRef.current)) setStep(1);
  }, [shown, step, rightPanelOpen, aiButtonRef]);

  if (!shown) return null;
  const dismissLabel = t('editor.tourDismiss');
  if (step === 0) {
    // "Tap" is for touch screens; with a mouse the writer clicks.
    return (
      <CoachMark anchorRef={aiButtonRef} placement="left" dismissLabel={dismissLabel} onDismiss={end}>
        {t(touchDevice ? 'editor.tourAiPanel' : 'editor.tourAiPanelClick')}
      </CoachMark>
    );
  }
  if (step === 1) {
    return (
      <CoachMark fixedClass="coach-mark-top-right" dismissLabel={dismissLabel} onDismiss={end}>
        {t('editor.tourFocusBefore')}
        <kbd>Ctrl+Shift+F</kbd>
        {t('editor.tourFocusAfter')}
        <button type="button" className="coach-mark-next" onClick={() => setStep(2)}>
          {t('common.next')}
        </button>
      </CoachMark>
    );
  }
  return (
    <CoachMark fixedClass="coach-mark-bottom-centre" dismissLabel={dismissLabel} onDismiss={end}>
      {t('editor.tourCodex')}
      <button type="button" className="coach-mark-next" onClick={end}>
        {t('common.gotIt')}
      </button>
    </CoachMark>
  );
}
