// The floating toolbar: the select and reroute tools, the node menus, a
// picture, the brainstorm, the layout and the exports.
import { useEffect, useRef, type ReactNode } from 'react';
import { useI18n } from '../../../i18n';
import { Button, Icon } from '../../../ui/kit';
import type { CharacterOption, NewNodeOptions, SceneOption } from '../model/newNode';

export type ToolbarMenu = 'idea' | 'character' | 'scene' | 'question' | 'export';
export type CanvasTool = 'select' | 'reroute';
export type ExportKind = 'png' | 'json' | 'xml';

export interface BrainstormControls {
  busy: boolean;
  hasBatch: boolean;
  start(): void;
  regenerate(): void;
  undo(): void;
}

export interface CanvasToolbarProps {
  hasProject: boolean;
  narrow: boolean;
  tool: CanvasTool;
  openMenu: ToolbarMenu | null;
  characters: readonly CharacterOption[];
  scenes: readonly SceneOption[];
  brainstorm: BrainstormControls | null;
  setOpenMenu(menu: ToolbarMenu | null): void;
  setTool(tool: CanvasTool): void;
  addNode(type: string, options?: NewNodeOptions): void;
  openCustomNode(): void;
  addImage(file: File): void;
  autoLayout(): void;
  exportAs(kind: ExportKind): void;
}

interface MenuItem {
  key: string;
  label: string;
  run?: () => void;
  separator?: boolean;
}

function ToolbarMenuButton({ id, label, open, disabled, items, onToggle, close, children }: {
  id: ToolbarMenu;
  label: ReactNode;
  open: boolean;
  disabled: boolean;
  items: MenuItem[];
  onToggle(): void;
  close(): void;
  children?: ReactNode;
}) {
  return (
    <div className="canvas-toolbar__menu-wrap">
      <Button size="sm" variant="ghost" aria-haspopup="menu" aria-expanded={open} disabled={disabled} onClick={onToggle} data-menu={id}>
        {label}
        {children}
      </Button>
      {open && (
        <div className="canvas-toolbar__menu" role="menu">
          {items.map((item) =>
            item.separator ? (
              <div key={item.key} className="canvas-toolbar__separator" role="separator" />
            ) : (
              <button
                key={item.key}
                type="button"
                role="menuitem"
                className="canvas-toolbar__item"
                onClick={() => {
                  close();
                  item.run?.();
                }}
              >
                {item.label}
              </button>
            ),
          )}
        </div>
      )}
    </div>
  );
}

export function CanvasToolbar(props: CanvasToolbarProps) {
  const { t } = useI18n();
  const { hasProject, narrow, openMenu, setOpenMenu, brainstorm } = props;
  const rootRef = useRef<HTMLDivElement | null>(null);
  const imageRef = useRef<HTMLInputElement | null>(null);
  const cameraRef = useRef<HTMLInputElement | null>(null);

  useEffect(() => {
    if (!openMenu) return;
    const onPress = (event: PointerEvent) => {
      if (!rootRef.current?.contains(event.target as Node)) setOpenMenu(null);
    };
    document.addEventListener('pointerdown', onPress, true);
    return () => document.removeEventListener('pointerdown', onPress, true);
  }, [openMenu, setOpenMenu]);

  const toggle = (menu: ToolbarMenu) => setOpenMenu(openMenu === menu ? null : menu);
  const close = () => setOpenMenu(null);
  const custom: MenuItem = { key: 'custom', label: t('canvas.customNode'), run: props.openCustomNode };
  const separator = (key: string): MenuItem => ({ key, label: '', separator: true });
  const linked = (type: 'character' | 'scene', list: readonly { id: string; label: string }[]): MenuItem[] => [
    ...list.map((entry) => ({ key: entry.id, label: entry.label, run: () => props.addNode(type, type === 'character' ? { codexId: entry.id } : { sceneId: entry.id }) })),
    ...(list.length ? [separator('sep')] : []),
    custom,
  ];
  const onFile = (input: HTMLInputElement | null) => {
    const file = input?.files?.[0];
    if (input) input.value = '';
    if (file) props.addImage(file);
  };

  return (
    <div className="canvas-toolbar" ref={rootRef} role="toolbar">
      {!narrow && (
        <Button size="sm" variant={props.tool === 'select' ? 'secondary' : 'ghost'} aria-pressed={props.tool === 'select'} onClick={() => props.setTool('select')}>
          {t('canvas.toolSelect')}
        </Button>
      )}
      <ToolbarMenuButton
        id="idea"
        label={t('canvas.toolIdea')}
        open={openMenu === 'idea'}
        disabled={!hasProject}
        onToggle={() => toggle('idea')}
        close={close}
        items={[{ key: 'new', label: t('canvas.newIdea'), run: () => props.addNode('idea') }, separator('sep'), custom]}
      />
      <ToolbarMenuButton
        id="character"
        label={t('canvas.toolCharacter')}
        open={openMenu === 'character'}
        disabled={!hasProject}
        onToggle={() => toggle('character')}
        close={close}
        items={linked('character', props.characters.map((c) => ({ id: c.id, label: c.name })))}
      />
      <ToolbarMenuButton
        id="scene"
        label={t('canvas.toolScene')}
        open={openMenu === 'scene'}
        disabled={!hasProject}
        onToggle={() => toggle('scene')}
        close={close}
        items={linked('scene', props.scenes.map((s) => ({ id: s.id, label: s.title })))}
      />
      <ToolbarMenuButton
        id="question"
        label={t('canvas.toolQuestion')}
        open={openMenu === 'question'}
        disabled={!hasProject}
        onToggle={() => toggle('question')}
        close={close}
        items={[{ key: 'new', label: t('canvas.newQuestion'), run: () => props.addNode('question') }, separator('sep'), custom]}
      />
      <Button size="sm" variant={props.tool === 'reroute' ? 'secondary' : 'ghost'} aria-pressed={props.tool === 'reroute'} disabled={!hasProject} onClick={() => props.setTool('reroute')}>
        {t('canvas.toolReroute')}
      </Button>
      <Button size="sm" variant="ghost" disabled={!hasProject} onClick={() => imageRef.current?.click()}>
        {t('canvas.toolImage')}
      </Button>
      <input ref={imageRef} type="file" accept="image/*" hidden onChange={(event) => onFile(event.currentTarget)} data-testid="canvas-image-input" />
      {narrow && (
        <>
          <Button size="sm" variant="ghost" title={t('canvas.toolCameraTitle')} aria-label={t('canvas.toolCameraTitle')} disabled={!hasProject} onClick={() => cameraRef.current?.click()}>
            📷
          </Button>
          <input ref={cameraRef} type="file" accept="image/*" capture="environment" hidden onChange={(event) => onFile(event.currentTarget)} />
        </>
      )}
      {brainstorm && (
        <>
          <Button size="sm" variant="primary" disabled={!hasProject || brainstorm.busy} onClick={brainstorm.start}>
            {t('canvas.aiBrainstorm')}
          </Button>
          {brainstorm.hasBatch && (
            <>
              <Button size="sm" variant="ghost" title={t('canvas.brainstormRegenTitle')} disabled={brainstorm.busy} onClick={brainstorm.regenerate}>
                {t('canvas.brainstormRegen')}
              </Button>
              <Button size="sm" variant="ghost" title={t('canvas.brainstormUndoTitle')} disabled={brainstorm.busy} onClick={brainstorm.undo}>
                {t('canvas.brainstormUndo')}
              </Button>
            </>
          )}
        </>
      )}
      <Button size="sm" variant="ghost" title={t('canvas.autoLayoutTitle')} disabled={!hasProject} onClick={props.autoLayout}>
        {t('canvas.autoLayout')}
      </Button>
      <ToolbarMenuButton
        id="export"
        label={t('canvas.exportBtn')}
        open={openMenu === 'export'}
        disabled={!hasProject}
        onToggle={() => toggle('export')}
        close={close}
        items={[
          { key: 'png', label: t('canvas.exportPng'), run: () => props.exportAs('png') },
          { key: 'json', label: 'JSON', run: () => props.exportAs('json') },
          { key: 'xml', label: 'XML', run: () => props.exportAs('xml') },
        ]}
      >
        <Icon name="chevD" size={14} />
      </ToolbarMenuButton>
    </div>
  );
}
