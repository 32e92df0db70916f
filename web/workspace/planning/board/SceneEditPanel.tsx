import { useEffect, useRef, useState } from 'react';
import type { LocalScene } from '@/data/functions/types';
import { useI18n } from '@/i18n';
import { Button } from '@/ui/kit/Button';
import { EDIT_PANEL_STATUS_ORDER, statusInfo } from '../model/statuses';

export interface SceneEdit {
  title: string;
  status: string;
  pov: string;
  act: number;
}

interface SceneEditPanelProps {
  scene: LocalScene;
  onSave(fields: SceneEdit): void;
  onClose(): void;
  onOpenInEditor(): void;
}

const ACTS = [1, 2, 3] as const;

export function SceneEditPanel({ scene, onSave, onClose, onOpenInEditor }: SceneEditPanelProps) {
  const { t } = useI18n();
  const [title, setTitle] = useState(scene.title);
  const [status, setStatus] = useState(scene.status);
  const [pov, setPov] = useState(scene.pov ?? '');
  const [act, setAct] = useState(scene.act);
  const titleRef = useRef<HTMLInputElement | null>(null);

  useEffect(() => {
    titleRef.current?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  // A title of only spaces would leave the card blank: the old title stays.
  const save = () => onSave({ title: title.trim() || scene.title, status, pov, act });

  return (
    <aside className="scene-panel" aria-label={t('planning.editScene')} onClick={(event) => event.stopPropagation()}>
      <header className="scene-panel__head">
        <h3>{t('planning.editScene')}</h3>
        <button type="button" className="scene-panel__icon" title={t('planning.openInEditor')} aria-label={t('planning.openInEditor')} onClick={onOpenInEditor}>
          ✎
        </button>
        <button type="button" className="scene-panel__icon" title={t('common.close')} aria-label={t('common.close')} onClick={onClose}>
          ×
        </button>
      </header>
      <label className="scene-panel__field">
        <span>{t('planning.sceneTitleLabel')}</span>
        <input ref={titleRef} value={title} onChange={(event) => setTitle(event.target.value)} />
      </label>
      <div className="scene-panel__field" role="group" aria-label={t('planning.statusLabel')}>
        <span>{t('planning.statusLabel')}</span>
        <div className="scene-panel__toggles">
          {EDIT_PANEL_STATUS_ORDER.map((value) => (
            <button key={value} type="button" aria-pressed={status === value} className={status === value ? 'is-on' : ''} onClick={() => setStatus(value)}>
              <span className={`board-col__dot ${statusInfo(value)!.dot}`} aria-hidden="true" />
              {t(statusInfo(value)!.labelKey)}
            </button>
          ))}
        </div>
      </div>
      <label className="scene-panel__field">
        <span>{t('planning.povLabel')}</span>
        <input value={pov} placeholder="—" onChange={(event) => setPov(event.target.value)} />
      </label>
      <div className="scene-panel__field" role="group" aria-label={t('planning.actLabel')}>
        <span>{t('planning.actLabel')}</span>
        <div className="scene-panel__toggles">
          {ACTS.map((value) => (
            <button key={value} type="button" aria-pressed={act === value} className={act === value ? 'is-on' : ''} onClick={() => setAct(value)}>
              {t('planning.act', { n: value })}
            </button>
          ))}
        </div>
      </div>
      <footer className="scene-panel__actions">
        <Button variant="ghost" onClick={onOpenInEditor}>
          {t('planning.openInEditor')}
        </Button>
        <Button variant="primary" onClick={save}>
          {t('common.save')}
        </Button>
      </footer>
    </aside>
  );
}
