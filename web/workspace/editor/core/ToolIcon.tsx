// The toolbar's and bubble menu's drawings: the kit's icon names, plus the few
// editing marks the kit's set lacks, drawn from the same lucide family and stroke
// so the row reads as one set.
import { FileUp, Focus, Heading1, Heading2, Keyboard, ListTodo, Redo2, RemoveFormatting, StickyNote, Undo2, type LucideIcon } from 'lucide-react';
import { Icon, ThemedIcon, type IconName } from '../../../ui/kit';

const EDITING_ICONS = {
  undo: Undo2,
  redo: Redo2,
  focusMode: Focus,
  typewriter: Keyboard,
  heading1: Heading1,
  heading2: Heading2,
  todo: ListTodo,
  marginNote: StickyNote,
  clearFormatting: RemoveFormatting,
  importFile: FileUp,
} satisfies Record<string, LucideIcon>;

export type ToolIconName = IconName | keyof typeof EDITING_ICONS;

const STROKE = 1.8;

export function ToolIcon({ name, size = 16 }: { name: ToolIconName; size?: number }) {
  if (Object.prototype.hasOwnProperty.call(EDITING_ICONS, name)) {
    const drawing = EDITING_ICONS[name as keyof typeof EDITING_ICONS];
    return (
      <span className="tool-icon" aria-hidden="true">
        <ThemedIcon Icon={drawing} size={size} strokeWidth={STROKE} />
      </span>
    );
  }
  return <Icon name={name} size={size} sw={STROKE} className="tool-icon" />;
}
