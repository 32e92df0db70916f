// The request dialog of a whole-canvas brainstorm: which kinds of node, what
// to focus on, and whether the new cards are grouped by type.
import { useEffect, useRef } from 'react';
import { useI18n } from '../../../i18n';
import { Button, Modal, TextInput } from '../../../ui/kit';
import { canvasNodeMeta } from '../model/nodeMeta';
import { BRAINSTORM_NODE_TYPES, type BrainstormNodeType, type ScopeValues } from './model';

export interface BrainstormScopeModalProps {
  open: boolean;
  busy: boolean;
  values: ScopeValues;
  onChange(values: ScopeValues): void;
  onClose(): void;
  onGenerate(): void;
}

export function BrainstormScopeModal({ open, busy, values, onChange, onClose, onGenerate }: BrainstormScopeModalProps) {
  const { t } = useI18n();
  const firstRef = useRef<HTMLButtonElement | null>(null);
  useEffect(() => {
    // After the dialog has taken focus itself.
    if (open) requestAnimationFrame(() => firstRef.current?.focus());
  }, [open]);

  const toggle = (type: BrainstormNodeType) =>
    onChange({ ...values, nodeTypes: values.nodeTypes.includes(type) ? values.nodeTypes.filter((chosen) => chosen !== type) : [...values.nodeTypes, type] });
  const generate = () => {
    if (!busy) onGenerate();
  };

  return (
    <Modal isOpen={open} onClose={onClose} title={t('canvas.brainstormScopeTitle')} className="brainstorm-scope-modal">
      <Modal.Body>
        <fieldset className="brainstorm-scope-modal__types">
          <legend>{t('canvas.brainstormNodeTypesLabel')}</legend>
          {BRAINSTORM_NODE_TYPES.map((type, index) => {
            const chosen = values.nodeTypes.includes(type);
            const meta = canvasNodeMeta[type];
            return (
              <Button
                key={type}
                ref={index === 0 ? firstRef : undefined}
                size="sm"
                variant={chosen ? 'secondary' : 'ghost'}
                aria-pressed={chosen}
                onClick={() => toggle(type)}
              >
                {meta.labelKey ? t(meta.labelKey) : meta.fallbackLabel}
              </Button>
            );
          })}
        </fieldset>
        <label className="brainstorm-scope-modal__focus">
          <span>
            {t('canvas.brainstormFocusLabel')} ({t('canvas.brainstormFocusOptional')})
          </span>
          <TextInput
            value={values.focusArea}
            placeholder={t('canvas.brainstormFocusPlaceholder')}
            onChange={(event) => onChange({ ...values, focusArea: event.target.value })}
            onKeyDown={(event) => {
              if (event.key !== 'Enter') return;
              event.preventDefault();
              generate();
            }}
          />
        </label>
        <label className="canvas-brainstorm-check-label">
          <input type="checkbox" checked={values.groupBy === 'type'} onChange={(event) => onChange({ ...values, groupBy: event.target.checked ? 'type' : 'none' })} />
          {t('canvas.brainstormGroupByLabel')}
        </label>
      </Modal.Body>
      <Modal.Footer>
        <Button variant="ghost" onClick={onClose}>
          {t('common.cancel')}
        </Button>
        <Button variant="primary" disabled={busy} onClick={generate}>
          {busy ? t('canvas.generatingBtn') : t('canvas.generateBtn')}
        </Button>
      </Modal.Footer>
    </Modal>
  );
}
