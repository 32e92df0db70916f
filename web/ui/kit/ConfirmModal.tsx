import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { useI18n } from '../../i18n';
import { Button } from './Button';
import { Modal } from './Modal';

export interface ConfirmModalProps {
  open: boolean;
  title: ReactNode;
  body?: ReactNode;
  confirmLabel?: string;
  cancelLabel?: string;
  danger?: boolean;
  onConfirm: () => void;
  onCancel: () => void;
}

export function ConfirmModal({ open, title, body, confirmLabel, cancelLabel, danger = true, onConfirm, onCancel }: ConfirmModalProps) {
  const { t } = useI18n();
  const confirmRef = useRef<HTMLButtonElement | null>(null);
  useEffect(() => {
    if (open) confirmRef.current?.focus();
  }, [open]);
  return (
    <Modal isOpen={open} onClose={onCancel} title={title} className="confirm-modal">
      {body ? <p className="confirm-modal-body muted">{body}</p> : null}
      <div className="confirm-modal-actions">
        <Button variant="ghost" onClick={onCancel}>
          {cancelLabel ?? t('common.cancel')}
        </Button>
        <Button ref={confirmRef} variant={danger ? 'danger' : 'primary'} onClick={onConfirm}>
          {confirmLabel ?? t('common.delete')}
        </Button>
      </div>
    </Modal>
  );
}

export interface ConfirmRequest {
  title: ReactNode;
  body?: ReactNode;
  confirmLabel?: string;
  cancelLabel?: string;
  danger?: boolean;
}

/** `confirm(...)` opens the dialog and resolves true when confirmed, false when cancelled. */
export function useConfirm(): { confirm: (request: ConfirmRequest) => Promise<boolean>; modalProps: ConfirmModalProps } {
  const [request, setRequest] = useState<ConfirmRequest | null>(null);
  const resolver = useRef<((answer: boolean) => void) | null>(null);

  const settle = useCallback((answer: boolean) => {
    resolver.current?.(answer);
    resolver.current = null;
    setRequest(null);
  }, []);

  const confirm = useCallback((next: ConfirmRequest) => {
    // A second request answers the first one as cancelled rather than leaving it pending.
    resolver.current?.(false);
    setRequest(next);
    return new Promise<boolean>((resolve) => {
      resolver.current = resolve;
    });
  }, []);

  useEffect(() => () => resolver.current?.(false), []);

  return {
    confirm,
    modalProps: {
      open: request !== null,
      title: request?.title ?? '',
      body: request?.body,
      confirmLabel: request?.confirmLabel,
      cancelLabel: request?.cancelLabel,
      danger: request?.danger ?? true,
      onConfirm: () => settle(true),
      onCancel: () => settle(false),
    },
  };
}
