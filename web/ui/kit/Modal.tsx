import { useEffect, useId, type CSSProperties, type HTMLAttributes, type MouseEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { cx } from './cx';
import { useBodyScrollLock, useFocusTrap } from './hooks';

export interface ModalProps extends Omit<HTMLAttributes<HTMLDivElement>, 'title'> {
  isOpen: boolean;
  onClose: () => void;
  title?: ReactNode;
  className?: string;
  style?: CSSProperties;
  children?: ReactNode;
}

// Escape closes only the newest open dialog.
const openModals: symbol[] = [];

function ModalRoot({ isOpen, onClose, title, className, style, children, ...rest }: ModalProps) {
  const trapRef = useFocusTrap<HTMLDivElement>(isOpen);
  useBodyScrollLock(isOpen);
  const titleId = `qs-modal-title-${useId()}`;

  useEffect(() => {
    if (!isOpen) return;
    const token = Symbol('modal');
    openModals.push(token);
    trapRef.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && openModals[openModals.length - 1] === token) onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
      openModals.splice(openModals.indexOf(token), 1);
    };
  }, [isOpen, onClose, trapRef]);

  if (!isOpen) return null;
  const onBackdrop = (event: MouseEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) onClose();
  };
  // In the body, so a transformed or blurred ancestor cannot clip the fixed backdrop.
  return createPortal(
    <div className="qs-modal-backdrop" role="presentation" onMouseDown={onBackdrop}>
      <div
        ref={trapRef}
        className={cx('qs-modal', className)}
        style={style}
        tabIndex={-1}
        role="dialog"
        aria-modal="true"
        {...(title ? { 'aria-labelledby': titleId } : { 'aria-label': 'Dialog' })}
        {...rest}
      >
        {title ? (
          <div className="qs-modal__header">
            <h2 id={titleId} className="qs-modal__title qs-modal-title">
              {title}
            </h2>
            <button type="button" className="qs-modal__close" aria-label="Close" onClick={onClose}>
              ×
            </button>
          </div>
        ) : null}
        {children}
      </div>
    </div>,
    document.body,
  );
}

function ModalBody({ className, ...rest }: HTMLAttributes<HTMLDivElement>) {
  return <div className={cx('qs-modal__body', className)} {...rest} />;
}

function ModalFooter({ className, ...rest }: HTMLAttributes<HTMLDivElement>) {
  return <div className={cx('qs-modal__footer', className)} {...rest} />;
}

export const Modal = Object.assign(ModalRoot, { Body: ModalBody, Footer: ModalFooter });
