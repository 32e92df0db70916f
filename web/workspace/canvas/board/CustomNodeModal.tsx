import { useState } from 'react';
import { useI18n } from '../../../i18n';
import { Button, Modal, TextInput } from '../../../ui/kit';
import { NODE_PALETTE } from '../model/styles';

export interface CustomNodeDraft {
  label: string;
  color: string;
  customFields: { key: string; value: string }[];
}

export function CustomNodeModal({ open, onClose, onCreate }: { open: boolean; onClose(): void; onCreate(draft: CustomNodeDraft): void }) {
  const { t } = useI18n();
  const [name, setName] = useState('');
  const [color, setColor] = useState<string>(NODE_PALETTE[0]);
  const [fields, setFields] = useState<{ key: string; value: string }[]>([]);
  const reset = () => {
    setName('');
    setColor(NODE_PALETTE[0]);
    setFields([]);
  };
  const create = () => {
    if (!name.trim()) return;
    onCreate({ label: name, color, customFields: fields.filter((field) => field.key.trim() !== '') });
    reset();
  };
  const setField = (index: number, patch: Partial<{ key: string; value: string }>) =>
    setFields((list) => list.map((field, i) => (i === index ? { ...field, ...patch } : field)));
  return (
    <Modal isOpen={open} onClose={onClose} title={t('canvas.customModalTitle')} className="canvas-custom-modal">
      <Modal.Body>
        <TextInput value={name} placeholder={t('canvas.namePlaceholder')} aria-label={t('canvas.namePlaceholder')} onChange={(event) => setName(event.target.value)} autoFocus />
        <div className="canvas-palette">
          {NODE_PALETTE.map((colour) => (
            <button key={colour} type="button" className={`canvas-swatch${colour === color ? ' is-selected' : ''}`} style={{ background: colour }} aria-label={colour} aria-pressed={colour === color} onClick={() => setColor(colour)} />
          ))}
        </div>
        <div className="canvas-custom-modal__fields">
          {fields.map((field, index) => (
            <div key={index} className="canvas-custom-modal__field">
              <TextInput value={field.key} placeholder={t('canvas.keyPlaceholder')} aria-label={t('canvas.keyPlaceholder')} onChange={(event) => setField(index, { key: event.target.value })} />
              <TextInput value={field.value} placeholder={t('canvas.valuePlaceholder')} aria-label={t('canvas.valuePlaceholder')} onChange={(event) => setField(index, { value: event.target.value })} />
              <button type="button" className="canvas-custom-modal__remove" aria-label={t('canvas.removeField')} onClick={() => setFields((list) => list.filter((_, i) => i !== index))}>
                ×
              </button>
            </div>
          ))}
          <Button size="sm" variant="ghost" onClick={() => setFields((list) => [...list, { key: '', value: '' }])}>
            {t('canvas.addField')}
          </Button>
        </div>
      </Modal.Body>
      <Modal.Footer>
        <Button variant="ghost" onClick={onClose}>
          {t('common.cancel')}
        </Button>
        <Button variant="primary" disabled={!name.trim()} onClick={create}>
          {t('canvas.createNode')}
        </Button>
      </Modal.Footer>
    </Modal>
  );
}
