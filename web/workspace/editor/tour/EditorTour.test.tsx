import { act, fireEvent, screen } from '@testing-library/react';
import { useState } from 'react';
import { useAppStore } from '../../../shell/store';
import { renderInEnglish } from '../testRender';
import { EDITOR_TOUR_KEY, EditorTour, type EditorTourProps } from './EditorTour';

function Harness(props: Partial<EditorTourProps> & { startOpen?: boolean; withButton?: boolean }) {
  const [open, setOpen] = useState(props.startOpen ?? false);
  const ref = { current: null as HTMLButtonElement | null };
  return (
    <>
      {props.withButton !== false && (
        <button ref={(el) => void (ref.current = el)} type="button" onClick={() => setOpen(true)}>
          AI
        </button>
      )}
      <EditorTour
        sceneOpen={props.sceneOpen ?? true}
        viewportWidth={props.viewportWidth ?? 1400}
        aiButtonRef={ref}
        rightPanelOpen={open}
        tourEnabled={props.tourEnabled ?? true}
        touch={props.touch ?? false}
      />
    </>
  );
}

const tip = () => screen.queryByRole('tooltip');

describe('the editor tour', () => {
  beforeEach(() => {
    localStorage.clear();
    useAppStore.getState().ui.setPage('editor');
    // jsdom lays nothing out: the AI button sits at the top right of a 1024 x 768 window.
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ top: 10, left: 980, width: 36, height: 36, right: 1016, bottom: 46, x: 980, y: 10, toJSON: () => ({}) } as DOMRect);
  });
  afterEach(() => vi.restoreAllMocks());

  it('walks the three tips and writes "done" at the end', () => {
    renderInEnglish(<Harness />);
    expect(tip()?.textContent).toBe('Click to open the AI assistant×');
    expect(tip()?.className).toContain('coach-mark');
    // Left of the button, 8 px away, vertically centred (200 x 60 assumed before it is measured).
    expect([tip()?.style.left, tip()?.style.top]).toEqual(['772px', '8px']);
    act(() => fireEvent.click(screen.getByText('AI')));
    expect(tip()?.textContent).toContain('Ctrl+Shift+F');
    expect(tip()?.textContent).toContain('or the focus icon in the toolbar to enter distraction-free mode');
    act(() => fireEvent.click(screen.getByText('Next')));
    expect(tip()?.textContent).toContain('Highlight a character name in your text to link it to the Codex');
    act(() => fireEvent.click(screen.getByText('Got it')));
    expect(tip()).toBeNull();
    expect(localStorage.getItem(EDITOR_TOUR_KEY)).toBe('done');
  });

  it('asks a touch screen to tap the AI button', () => {
    renderInEnglish(<Harness touch />);
    expect(tip()?.textContent).toBe('Tap to open the AI assistant×');
  });

  it('leaves with the editor: no tip over another page, and the same tip again on coming back', () => {
    renderInEnglish(<Harness />);
    expect(tip()).not.toBeNull();
    act(() => useAppStore.getState().ui.setPage('dashboard'));
    expect(tip()).toBeNull();
    expect(localStorage.getItem(EDITOR_TOUR_KEY)).toBeNull();
    act(() => useAppStore.getState().ui.setPage('editor'));
    expect(tip()?.textContent).toBe('Click to open the AI assistant×');
  });

  it('skips the first tip while the AI panel is already open', () => {
    renderInEnglish(<Harness startOpen />);
    expect(tip()?.textContent).toContain('Ctrl+Shift+F');
  });

  it('"Dismiss tip" ends the tour for good', () => {
    const { unmount } = renderInEnglish(<Harness />);
    act(() => fireEvent.click(screen.getByLabelText('Dismiss tip')));
    expect(tip()).toBeNull();
    expect(localStorage.getItem(EDITOR_TOUR_KEY)).toBe('done');
    unmount();
    renderInEnglish(<Harness />);
    expect(tip()).toBeNull();
  });

  it.each([
    ['no scene is open', { sceneOpen: false }],
    ['the screen is narrower than 960 px', { viewportWidth: 959 }],
    ['the tour setting is off', { tourEnabled: false }],
  ])('stays hidden while %s', (_name, props) => {
    renderInEnglish(<Harness {...props} />);
    expect(tip()).toBeNull();
  });
});
