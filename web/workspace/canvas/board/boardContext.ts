// What every card needs of the board, handed down once instead of inside
// each node's data: a change of the character list or of a callback would
// otherwise draw every node again.
import { createContext, useContext } from 'react';
import type { CanvasNodeData } from '../../../data/functions';
import type { CharacterOption, SceneOption } from '../model/newNode';

export interface BoardLists {
  characters: readonly CharacterOption[];
  scenes: readonly SceneOption[];
}

export interface BoardActions {
  /** Merges a change into the node's data and saves it. */
  updateNodeData(id: string, patch: Partial<CanvasNodeData>): void;
  /** Saves the node as it is now (the end of a title edit, of a resize). */
  commitNode(id: string): void;
  setEditing(id: string | null): void;
  /** Whether the cards offer "Suggest links" (the AI is part of the program). */
  canSuggest: boolean;
  suggestLinks(id: string): void;
  resized(id: string, size: { width: number; height: number }): void;
}

export const BoardListsContext = createContext<BoardLists>({ characters: [], scenes: [] });
export const BoardActionsContext = createContext<BoardActions | null>(null);
export const EditingNodeContext = createContext<string | null>(null);
export const BrainstormBusyContext = createContext(false);

export function useBoardActions(): BoardActions {
  const actions = useContext(BoardActionsContext);
  if (!actions) throw new Error('a canvas card outside its board');
  return actions;
}
