import { act, fireEvent, render, screen } from '@testing-library/react';
import { useRef, useState } from 'react';
import { I18nProvider } from '../../i18n';
import { logger } from '../../platform/logger';
import { AppError } from './AppError';
import { BottomSheet } from './BottomSheet';
import { Button } from './Button';
import { ConfirmModal, useConfirm } from './ConfirmModal';
import { Dropdown } from './Dropdown';
import { ErrorBoundary } from './ErrorBoundary';
import { Icon } from './Icon';
import { Modal } from './Modal';
import { ProgressBar } from './ProgressBar';
import { SaveStatus } from './SaveStatus';

describe('Button', () => {
  it('never submits a surrounding form unless asked to', () => {
    const onSubmit = vi.fn((e: Event) => e.preventDefault());
    render(
      <form onSubmit={(e) => onSubmit(e.nativeEvent)}>
        <Button>Plain</Button>
        <Button type="submit">Send</Button>
      </form>,
    );
    expect(screen.getByText('Plain').getAttribute('type')).toBe('button');
    fireEvent.click(screen.getByText('Plain'));
    expect(onSubmit).not.toHaveBeenCalled();
    fireEvent.click(screen.getByText('Send'));
    expect(onSubmit).toHaveBeenCalledTimes(1);
  });

  it('renders an empty icon-only button without an icon, and the icon span with one', () => {
    const { container } = render(
      <>
        <Button iconOnly>hidden</Button>
        <Button icon={<i />} iconPosition="right" variant="primary" size="lg">
          Label
        </Button>
      </>,
    );
    const [empty, withIcon] = container.querySelectorAll('button');
    expect(empty.className).toBe('qs-btn qs-btn--secondary qs-btn--md qs-btn--icon-only');
    expect(empty.textContent).toBe('');
    expect(withIcon.lastElementChild?.className).toBe('qs-btn__icon qs-btn__icon--right');
    expect(withIcon.querySelector('.qs-btn__label')?.textContent).toBe('Label');
  });
});

describe('Modal', () => {
  function Harness({ onClose = () => {} }: { onClose?: () => void }) {
    return (
      <>
        <button type="button">outside</button>
        <Modal isOpen onClose={onClose} title="Title">
          <Modal.Body>
            <input aria-label="first field" />
          </Modal.Body>
          <Modal.Footer>
            <button type="button">last</button>
          </Modal.Footer>
        </Modal>
      </>
    );
  }

  it('takes the focus, traps Tab in both directions and closes on Escape', () => {
    const onClose = vi.fn();
    render(<Harness onClose={onClose} />);
    const dialog = screen.getByRole('dialog');
    expect(document.activeElement).toBe(dialog);
    expect(dialog.getAttribute('aria-labelledby')).toBe(screen.getByText('Title').id);
    const close = screen.getByLabelText('Close');
    const last = screen.getByText('last');
    last.focus();
    fireEvent.keyDown(window, { key: 'Tab' });
    expect(document.activeElement).toBe(close);
    fireEvent.keyDown(window, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(last);
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('closes on a backdrop press but not on a press inside the dialog', () => {
    const onClose = vi.fn();
    render(<Harness onClose={onClose} />);
    fireEvent.mouseDown(screen.getByRole('dialog'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(document.querySelector('.qs-modal-backdrop')!);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('keeps the body locked until the last of two modals closes', () => {
    document.body.style.overflow = 'scroll';
    function Two() {
      const [a, setA] = useState(true);
      const [b, setB] = useState(true);
      return (
        <>
          <Modal isOpen={a} onClose={() => setA(false)}>
            <button type="button" onClick={() => setA(false)}>
              close a
            </button>
          </Modal>
          <Modal isOpen={b} onClose={() => setB(false)}>
            <button type="button" onClick={() => setB(false)}>
              close b
            </button>
          </Modal>
        </>
      );
    }
    render(<Two />);
    expect(document.body.style.overflow).toBe('hidden');
    fireEvent.click(screen.getByText('close a'));
    expect(document.body.style.overflow).toBe('hidden');
    fireEvent.click(screen.getByText('close b'));
    expect(document.body.style.overflow).toBe('scroll');
  });

  it('labels an untitled dialog "Dialog" and renders nothing when closed', () => {
    const { rerender } = render(<Modal isOpen onClose={() => {}} />);
    expect(screen.getByRole('dialog').getAttribute('aria-label')).toBe('Dialog');
    rerender(<Modal isOpen={false} onClose={() => {}} />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('useConfirm', () => {
  function Asker({ onAnswer }: { onAnswer: (answer: boolean) => void }) {
    const { confirm, modalProps } = useConfirm();
    return (
      <I18nProvider initialLocale="en">
        <button type="button" onClick={() => confirm({ title: 'Delete scene?', body: 'It goes for good.' }).then(onAnswer)}>
          ask
        </button>
        <ConfirmModal {...modalProps} />
      </I18nProvider>
    );
  }

  it.each([
    ['confirming', 'Delete', true],
    ['cancelling', 'Cancel', false],
  ])('resolves the promise when %s', async (_name, buttonText, expected) => {
    const onAnswer = vi.fn();
    render(<Asker onAnswer={onAnswer} />);
    fireEvent.click(screen.getByText('ask'));
    expect(screen.getByText('It goes for good.').className).toBe('confirm-modal-body muted');
    expect(document.activeElement).toBe(screen.getByText('Delete'));
    await act(async () => {
      fireEvent.click(screen.getByText(buttonText));
    });
    expect(onAnswer).toHaveBeenCalledWith(expected);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('answers false when the dialog is closed with Escape', async () => {
    const onAnswer = vi.fn();
    render(<Asker onAnswer={onAnswer} />);
    fireEvent.click(screen.getByText('ask'));
    await act(async () => {
      fireEvent.keyDown(window, { key: 'Escape' });
    });
    expect(onAnswer).toHaveBeenCalledWith(false);
  });
});

describe('ErrorBoundary', () => {
  function Boom({ error }: { error: Error }): never {
    throw error;
  }

  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
  });
  afterEach(() => vi.restoreAllMocks());

  it('shows an AppError code with spaces and its user message, and logs at error level', () => {
    const log = vi.spyOn(logger, 'error');
    render(
      <ErrorBoundary name="Editor">
        <Boom error={new AppError('disk full', 'SAVE_FAILED_DISK', { userMessage: 'Your disk is full.', recoveryAction: 'Free space' })} />
      </ErrorBoundary>,
    );
    expect(screen.getByText('SAVE FAILED DISK').tagName).toBe('STRONG');
    expect(screen.getByText(/Your disk is full\./)).toBeTruthy();
    expect(screen.queryByText('Free space')).toBeNull();
    expect(log).toHaveBeenCalledWith('disk full', 'Editor', expect.objectContaining({ componentStack: expect.any(String) }));
  });

  it('uses the given fallback, and "Try Again" renders the children again', () => {
    let fail = true;
    function Flaky() {
      if (fail) throw new Error('flaky');
      return <p>recovered</p>;
    }
    const { unmount } = render(
      <ErrorBoundary fallback={(e) => <p>fallback: {e.message}</p>}>
        <Boom error={new Error('bad')} />
      </ErrorBoundary>,
    );
    expect(screen.getByText('fallback: bad')).toBeTruthy();
    unmount();
    render(
      <ErrorBoundary>
        <Flaky />
      </ErrorBoundary>,
    );
    expect(screen.getByText('Error')).toBeTruthy();
    fail = false;
    fireEvent.click(screen.getByText('Try Again'));
    expect(screen.getByText('recovered')).toBeTruthy();
  });
});

describe('small controls', () => {
  it.each([
    [140, '100', '100%'],
    [-5, '0', '0%'],
    [42, '42', '42%'],
  ])('ProgressBar %s announces %s and fills %s', (value, now, width) => {
    render(<ProgressBar value={value} label="p" />);
    const bar = screen.getByRole('progressbar');
    expect(bar.getAttribute('aria-valuenow')).toBe(now);
    expect((bar.firstElementChild as HTMLElement).style.width).toBe(width);
  });

  it('renders nothing for an unknown icon name', () => {
    const { container } = render(
      <>
        <Icon name="nope" />
        <Icon name="flame" size={30} />
      </>,
    );
    const svgs = container.querySelectorAll('svg');
    expect(svgs).toHaveLength(1);
    expect(svgs[0].getAttribute('width')).toBe('30');
  });

  it('SaveStatus shows its texts and returns to idle 2000 ms after saved', () => {
    vi.useFakeTimers();
    const onIdle = vi.fn();
    const { rerender, container } = render(<SaveStatus status="idle" onIdle={onIdle} />);
    expect(container.textContent).toBe('');
    rerender(<SaveStatus status="saving" onIdle={onIdle} />);
    expect(screen.getByRole('status').textContent).toBe('Saving…');
    rerender(<SaveStatus status="saved" lastSaved={null} onIdle={onIdle} />);
    expect(screen.getByRole('status').getAttribute('aria-label')).toBe('Saved');
    act(() => vi.advanceTimersByTime(1999));
    expect(onIdle).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(onIdle).toHaveBeenCalledTimes(1);
    rerender(<SaveStatus status="error" onIdle={onIdle} />);
    expect(screen.getByRole('status').className).toBe('save-status save-status--error');
    vi.useRealTimers();
  });
});

describe('Dropdown', () => {
  function Menu() {
    const anchor = useRef<HTMLButtonElement | null>(null);
    const [open, setOpen] = useState(true);
    return (
      <>
        <button ref={anchor} type="button">
          anchor
        </button>
        <Dropdown open={open} onOpenChange={setOpen} anchorRef={anchor}>
          {['One', 'Two', 'Three'].map((t) => (
            <button key={t} type="button" role="menuitem">
              {t}
            </button>
          ))}
        </Dropdown>
      </>
    );
  }

  it('wraps the arrow keys and closes on Escape, focusing the anchor', () => {
    vi.useFakeTimers();
    render(<Menu />);
    screen.getByText('One').focus();
    fireEvent.keyDown(document, { key: 'ArrowUp' });
    expect(document.activeElement).toBe(screen.getByText('Three'));
    fireEvent.keyDown(document, { key: 'ArrowDown' });
    expect(document.activeElement).toBe(screen.getByText('One'));
    fireEvent.keyDown(document, { key: 'End' });
    expect(document.activeElement).toBe(screen.getByText('Three'));
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(document.activeElement).toBe(screen.getByText('anchor'));
    // Still mounted through the closing moment, then gone.
    expect(document.querySelector('.qs-dropdown')).not.toBeNull();
    act(() => vi.advanceTimersByTime(220));
    expect(document.querySelector('.qs-dropdown')).toBeNull();
    vi.useRealTimers();
  });
});

describe('BottomSheet', () => {
  it.each([
    [100, false],
    [121, true],
  ])('a drag of %s px closes it: %s', (distance, closes) => {
    const onClose = vi.fn();
    render(
      <BottomSheet open onClose={onClose} title="Sheet">
        <button type="button">inside</button>
      </BottomSheet>,
    );
    const grab = document.querySelector('.bottom-sheet-grabber-wrap')!;
    fireEvent.touchStart(grab, { touches: [{ clientY: 300 }] });
    fireEvent.touchMove(grab, { touches: [{ clientY: 300 + distance }] });
    fireEvent.touchEnd(grab);
    expect(onClose).toHaveBeenCalledTimes(closes ? 1 : 0);
  });

  it('makes the rest of the page inert while open and restores it on close', () => {
    const { rerender } = render(
      <BottomSheet open onClose={() => {}} title="Sheet">
        x
      </BottomSheet>,
    );
    const others = Array.from(document.body.children).filter((c) => !c.classList.contains('bottom-sheet-root'));
    expect(others.every((c) => c.hasAttribute('inert'))).toBe(true);
    expect(document.body.style.overflow).toBe('hidden');
    rerender(
      <BottomSheet open={false} onClose={() => {}} title="Sheet">
        x
      </BottomSheet>,
    );
    expect(others.some((c) => c.hasAttribute('inert'))).toBe(false);
  });
});
